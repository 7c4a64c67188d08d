/*
 * Sleeps towards a due time that advances by whole periods, so small oversleeps do not add up.
 */
#include "platform/desktop/frame_pacer.h"

#include <thread>

namespace platform::desktop {

void FramePacer::Wait(int fps) {
  // `fps` must be above zero; 50 gives a period of 20 ms.
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  auto now = Clock::now();
  due_ = due_ + period < now ? now : due_ + period;
  std::this_thread::sleep_until(due_);
}

}  // namespace platform::desktop
