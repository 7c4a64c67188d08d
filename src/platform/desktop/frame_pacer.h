#pragma once
// Holds a target frame rate by sleeping until each frame is due.

#include <chrono>

namespace platform::desktop {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps until one frame at `fps` after the previous frame was due; a frame that came late starts the count anew.
  void Wait(int fps);

 private:
  Clock::time_point due_{};
};

}  // namespace platform::desktop
