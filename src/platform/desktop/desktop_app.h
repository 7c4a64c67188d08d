#pragma once
// The desktop game loop: a window showing the world, fed by the keyboard and
// mouse, with sound, until the window closes.

#include <string>
#include <vector>

namespace platform {
class World;
}

namespace platform::desktop {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // With a frame count the run is scripted: frames of exactly 1/60 s, as fast as the machine draws them,
  // ending after the last with a log line of the frames per second.
  int frames = 0;
  // Written after the last frame of a scripted run.
  std::string screenshot;
};

// Runs the world's active scene in a window; the exit status of the program.
int RunDesktop(World& world, const DesktopOptions& options);

}  // namespace platform::desktop
