// The room server against a bare ENet relay in the same run, over UDP on 127.0.0.1: rooms of ten players,
// each sending a call a frame at 60 frames a second and ten state updates a second.

#include <benchmark/benchmark.h>

#include "load_run.h"

namespace {

void Report(benchmark::State& state, const bench::LoadResult& r) {
  state.SetIterationTime(r.setupSeconds);
  state.counters["setup_s"] = r.setupSeconds;
  state.counters["in_rooms"] = r.playersInRooms;
  state.counters["delivered_per_s"] = r.deliveriesPerSecond;
  state.counters["delivered_share"] = r.expectedPerSecond > 0 ? r.deliveriesPerSecond / r.expectedPerSecond : 0;
  state.counters["p99_ms"] = r.p99Milliseconds;
  state.counters["relay_cpu"] = r.serverCpu;
  state.counters["datagrams_per_client_s"] = r.datagramsPerClientPerSecond;
  state.counters["dropped_clients"] = r.clientsDropped;
}

bench::LoadSettings Settings(const benchmark::State& state) {
  bench::LoadSettings s;
  s.clients = static_cast<int>(state.range(0));
  return s;
}

void BM_RoomServerOverEnet(benchmark::State& state) {
  for (auto _ : state) Report(state, bench::RunRoomServerLoad(Settings(state)));
}
BENCHMARK(BM_RoomServerOverEnet)->Arg(100)->Arg(500)->Arg(1000)->Arg(1500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BareEnetRelay(benchmark::State& state) {
  for (auto _ : state) Report(state, bench::RunBareRelayLoad(Settings(state)));
}
BENCHMARK(BM_BareEnetRelay)->Arg(100)->Arg(500)->Arg(1000)->Arg(1500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
