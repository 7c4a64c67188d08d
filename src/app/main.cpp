// The brackenfall executable: runs the game in a window, or headless.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "net/RoomProtocol.h"
#include "platform/application.h"
#include "platform/desktop/desktop_app.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace {

// Goes to stdout for --help and to stderr when Parse fails. The defaults it quotes are set in
// Options and main, so they must be changed together.
const char* kHelp =
    "usage: brackenfall [options]\n"
    "  --headless        run without a window\n"
    "  --scene NAME      the scene to start in (default: the first of the build order)\n"
    "  --frames N        step N frames of 1/60 s, then exit (headless: 600 by default;\n"
    "                    in a window: as fast as they draw, logging the frames per second)\n"
    "  --screenshot FILE in a window, write the last of the --frames as a PNG\n"
    "  --window WxH      the window's size in pixels (default 1280x720)\n"
    "  --data-dir DIR    keep the preferences in DIR\n"
    "  --content-dir DIR read the game's content from DIR\n"
    "  --server REGION=HOST:PORT\n"
    "                    the room server of a region (eu, us, asia, jp, au, ru); may repeat.\n"
    "                    Without one the game hosts a room server on localhost\n"
    "  --help            this text\n";

struct Options {
  bool headless = false;
  std::string scene;
  // -1 tells "not given" from an explicit 0: headless, -1 becomes 600 frames while 0 steps none;
  // in a window both are passed on as 0.
  int frames = -1;  // not given
  std::string screenshot;
  int width = 1280, height = 720;
  std::string dataDir;
  std::string contentDir;
  struct Server {
    std::string region, host;
    uint16_t port = 0;
  };
  std::vector<Server> servers;
};

// "eu=rooms.example.net:47810"
bool ParseServer(const std::string& text, Options::Server& out) {
  // Splits at the first '=' and the last ':', so a host may contain colons itself: "eu=a:b:80"
  // gives region "eu", host "a:b" and port 80.
  size_t eq = text.find('='), colon = text.rfind(':');
  if (eq == std::string::npos || colon == std::string::npos || colon < eq || eq == 0 || colon == eq + 1) return false;
  char* end = nullptr;
  long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  // "80x" fails because strtol stops at the x; an empty port parses as 0 and fails the range test.
  // `out` is written only once everything has passed.
  if (*end != '\0' || port <= 0 || port > 65535) return false;
  out = {text.substr(0, eq), text.substr(eq + 1, colon - eq - 1), static_cast<uint16_t>(port)};
  return true;
}

// Fills `o` from left to right and returns false at the first unknown option, missing value or
// malformed number, with the earlier options already set. --help does not return: it ends the
// process with code 0.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it as an option. It
    // is taken whatever it looks like: "--scene --headless" asks for a scene named "--headless".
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
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      char* end = nullptr;
      long w = std::strtol(v.c_str(), &end, 10);
      // For "800x600" the first strtol stops at the x and the second starts just after it. Both
      // numbers must then lie within the limits below, 320 by 240 at the least and 7680 either way
      // at the most.
      if (*end != 'x') return false;
      long h = std::strtol(end + 1, &end, 10);
      if (*end != '\0' || w < 320 || h < 240 || w > 7680 || h > 7680) return false;
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--server") {
      Options::Server server;
      if (!value(v) || !ParseServer(v, server)) return false;
      // Repeated servers add up, while a repeated --scene or --frames keeps the last value.
      o.servers.push_back(server);
    } else {
      return false;
    }
  }
  // A screenshot is of a scripted run in a window.
  if (!o.screenshot.empty() && (o.headless || o.frames <= 0)) return false;
  return true;
}

// A scene named on the command line wins over the build order and is not checked here. The result
// is empty only when neither gives one, which main reports as an error.
std::string StartScene(const Options& o, const std::vector<std::string>& buildOrder) {
  if (!o.scene.empty() || buildOrder.empty()) return o.scene;
  return buildOrder.front();
}

}  // namespace

// Returns 2 for a bad command line, 1 when no scene can be started and 0 after a headless run; a
// run in a window returns what RunDesktop gives. Servers and host options are set before the scene
// loads, so that its components find the network configured.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  platform::WorldOptions wo;
  wo.dataDir = options.dataDir.empty() ? platform::DefaultDataFolder() : std::filesystem::path(options.dataDir);
  // Assigned only when given, so that the default in WorldOptions otherwise stands.
  if (!options.contentDir.empty()) wo.contentDir = options.contentDir;
  // Each run draws its own guest names and room names; only tests repeat a seed.
  wo.seed = std::random_device{}();
  platform::World world(wo);
  auto& network = platform::net::Network::Of(world);
  for (const auto& s : options.servers) network.SetServer(s.region, s.host, s.port);
  network.SetHostOptions(game::protocol::RoomServerChecks());

  std::string scene = StartScene(options, world.scenes().buildOrder());
  if (scene.empty()) {
    world.log().Error("no scene to start: the build order is empty and no --scene was given");
    return 1;
  }
  if (!world.scenes().LoadScene(scene)) return 1;
  if (!options.headless) {
    platform::desktop::DesktopOptions desktop;
    desktop.frames = std::max(options.frames, 0);
    desktop.screenshot = options.screenshot;
    desktop.width = options.width;
    desktop.height = options.height;
    return platform::desktop::RunDesktop(world, desktop);
  }
  int frames = options.frames < 0 ? 600 : options.frames;
  auto& app = platform::Application::Of(world);
  // Counts the addresses already logged, so each frame reports only those added since.
  size_t urlsLogged = 0;
  // Ends early once the game asks to quit. The time step is fixed and the loop does not wait, so
  // the default 600 frames are 10 seconds of game time however long they take to run.
  for (int i = 0; i < frames && !app.quitRequested(); ++i) {
    world.Step(1.0f / 60.0f);
    // Without a window there is no browser to hand an address to; the log says what was asked for.
    for (; urlsLogged < app.openedUrls().size(); ++urlsLogged)
      world.log().Info("no browser without a window; not opening " + app.openedUrls()[urlsLogged]);
  }
  return 0;
}
