// The brackenfall executable: runs the game, headless for now.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/world.h"

namespace {

const char* kHelp =
    "usage: brackenfall [options]\n"
    "  --headless        run without a window\n"
    "  --scene NAME      the scene to start in (default: the first of the build order)\n"
    "  --frames N        step N frames of 1/60 s, then exit (headless)\n"
    "  --data-dir DIR    keep the preferences in DIR\n"
    "  --content-dir DIR read the game's content from DIR\n"
    "  --help            this text\n";

struct Options {
  bool headless = false;
  std::string scene;
  int frames = 600;
  std::string dataDir;
  std::string contentDir;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (*end != '\0' || n < 0) return false;
      o.frames = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  platform::WorldOptions wo;
  wo.dataDir = options.dataDir.empty() ? platform::DefaultDataFolder() : std::filesystem::path(options.dataDir);
  if (!options.contentDir.empty()) wo.contentDir = options.contentDir;
  platform::World world(wo);

  std::string scene = options.scene;
  if (scene.empty() && world.scenes().sceneCountInBuildSettings() > 0) scene = world.scenes().buildOrder().front();
  if (scene.empty()) {
    world.log().Error("no scene to start: the build order is empty and no --scene was given");
    return 1;
  }
  if (!world.scenes().LoadScene(scene)) return 1;
  for (int i = 0; i < options.frames; ++i) world.Step(1.0f / 60.0f);
  return 0;
}
