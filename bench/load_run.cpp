/*
 * Supplies the clocks for the load runs and merges the driving threads' logs into delivery rates
 * and, if there are samples, a 99th percentile latency.
 */
#include "load_run.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Summarise(std::vector<LatencyLog>& logs, const LoadSettings& settings, double measuredSeconds, LoadResult& out) {
  std::vector<float> all;
  std::uint64_t received = 0, sent = 0;
  for (auto& log : logs) {
    received += log.received;
    sent += log.sent;
    all.insert(all.end(), log.samples.begin(), log.samples.end());
  }
  out.deliveriesPerSecond = static_cast<double>(received) / measuredSeconds;
  out.expectedPerSecond = static_cast<double>(sent) * (settings.roomSize - 1) / measuredSeconds;
  if (!all.empty()) {
    // With 200 samples this is index 198, the second largest. The index stays below the size for
    // any non-empty list, and nth_element puts the right value there without a full sort.
    auto p99 = all.begin() + static_cast<std::ptrdiff_t>(all.size() * 99 / 100);
    std::nth_element(all.begin(), p99, all.end());
    out.p99Milliseconds = *p99 * 1000.0;
  }
}

}  // namespace bench
