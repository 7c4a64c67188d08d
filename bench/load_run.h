#pragma once
// A load run against a relay over real UDP on 127.0.0.1: rooms of ten players, each sending a call a frame at
// 60 frames a second and a state update ten times a second, for a few seconds of wall time. What the run
// measures is what the players receive.

#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

struct LoadSettings {
  int clients = 100;      // a multiple of the room size
  int roomSize = 10;
  double seconds = 3.0;   // measured, after the set-up and a warm-up second
  double frameRate = 60;  // a call a frame
  double streamRate = 10;
};

struct LoadResult {
  double setupSeconds = 0;      // from the first connection until every player is in its room
  int playersInRooms = 0;
  double deliveriesPerSecond = 0;  // calls and state updates received by all players
  double expectedPerSecond = 0;    // what every one of them reaching every room mate would be
  double p99Milliseconds = 0;      // send to receipt
  double serverCpu = 0;            // the relay thread's CPU over the measured seconds, 1 is one core
  double datagramsPerClientPerSecond = 0;  // sent by one client
  int clientsDropped = 0;          // players who lost their connection during the run
};

// Latencies in seconds, kept by each driving thread and merged at the end.
struct LatencyLog {
  std::vector<float> samples;
  std::uint64_t received = 0;
  std::uint64_t sent = 0;  // calls and updates, each meant for every room mate
  void Note(double latency) {
    ++received;
    samples.push_back(static_cast<float>(latency));
  }
};

double WallSeconds();
double ThreadCpuSeconds();
// Fills the result's delivery figures from the threads' logs over the measured seconds.
void Summarise(std::vector<LatencyLog>& logs, const LoadSettings& settings, double measuredSeconds, LoadResult& out);

LoadResult RunRoomServerLoad(const LoadSettings& settings);
LoadResult RunBareRelayLoad(const LoadSettings& settings);

}  // namespace bench
