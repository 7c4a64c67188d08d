/*
 * Reads the build order and turns scene names and indexes into loaded scenes. The LoadScene and
 * LoadSceneAsync calls go through Request, which settles the name and either loads at once or
 * queues the load for ProcessPending. Both ways, and LoadFile, end in Perform, which builds the
 * whole new tree before it touches the active scene, so a file with errors leaves the current
 * scene in place.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/load_context.h"
#include "platform/render_settings.h"
#include "platform/resources.h"
#include "platform/scene_builder.h"
#include "platform/world.h"

namespace platform {

namespace {
// The sizes are compared first because std::equal reads b for the full length of a. The casts keep
// bytes above 127 from reaching tolower as negative numbers, for which it is undefined.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world), active_(std::make_unique<Scene>("", -1)) {
  nlohmann::json build;
  std::string error;
  auto file = (world.resources().contentDir() / "build.json").string();
  // Without a build order the manager still works: active_ is already an empty scene with index
  // -1, and names are looked up among the scene files.
  if (!std::filesystem::exists(file)) return;
  if (!ReadJsonFile(file, build, error)) {
    world.log().Error(error);
    return;
  }
  LoadContext ctx(world, "build.json");
  auto scenes = build.is_object() ? build.find("scenes") : build.end();
  if (scenes == build.end() || !scenes->is_array()) {
    ctx.Error("\"scenes\" must be a list of scene names");
  } else {
    LoadContext::Scope scope(ctx, "scenes");
    for (size_t i = 0; i < scenes->size(); ++i) {
      LoadContext::Scope at(ctx, "[" + std::to_string(i) + "]");
      const auto& s = (*scenes)[i];
      // A skipped entry would shift every later build index, so a bad one keeps its place under no name.
      if (!s.is_string() || s.get<std::string>().empty()) ctx.Error("expected a scene name");
      buildOrder_.push_back(s.is_string() ? s.get<std::string>() : std::string());
    }
  }
  for (const auto& e : ctx.errors()) world.log().Error(e);
}

SceneManager::~SceneManager() = default;

// Looks in the build order before the files, and in each for an exact match before one that
// ignores case, so of "Login" and "LOGIN" each finds its own entry. The result has the spelling of
// the entry or file found, and is empty when there is none; buildIndex is -1 for a scene outside
// the build order.
std::string SceneManager::Resolve(std::string_view name, int& buildIndex) const {
  auto exists = [&](const std::string& n) {
    return std::filesystem::exists(world_.resources().contentDir() / "scenes" / (n + ".json"));
  };
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return buildIndex = static_cast<int>(i), buildOrder_[i];
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (SameIgnoringCase(buildOrder_[i], name)) return buildIndex = static_cast<int>(i), buildOrder_[i];
  buildIndex = -1;
  std::string exact(name);
  if (!exact.empty() && exists(exact)) return exact;
  // With the error code, a missing scenes folder gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(world_.resources().contentDir() / "scenes", ec))
    if (entry.path().extension() == ".json" && SameIgnoringCase(entry.path().stem().string(), name))
      return entry.path().stem().string();
  return {};
}

// A negative index tells Request to resolve the name itself.
bool SceneManager::LoadScene(std::string_view name) { return Request(std::string(name), -2, nullptr); }

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    world_.log().Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return false;
  }
  return Request(buildOrder_[buildIndex], buildIndex, nullptr);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  if (!Request(std::string(name), -2, op)) op->Fail();
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoad>();
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    world_.log().Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    op->Fail();
    return op;
  }
  Request(buildOrder_[buildIndex], buildIndex, op);
  return op;
}

bool SceneManager::Request(std::string name, int buildIndex, std::shared_ptr<SceneLoad> op) {
  int index = buildIndex;
  std::string resolved = buildIndex >= 0 ? name : Resolve(name, index);
  if (resolved.empty()) {
    world_.log().Error("Scene '" + name + "' couldn't be loaded: it is not in the build and has no file under scenes/");
    return false;
  }
  std::string file = "scenes/" + resolved;
  // Inside a frame even a plain load is queued, since game code may still be using the objects it
  // would unload.
  if (!world_.inFrame() && !op) return Perform(resolved, file, index);
  if (op) op->SetProgress(0.0f);
  pending_.push_back(PendingLoad{resolved, file, index, std::move(op), world_.time().frameCount()});
  return true;
}

bool SceneManager::LoadFile(std::string_view contentPath) {
  std::string file(contentPath);
  std::string name = std::filesystem::path(file).stem().string();
  return Perform(name, file, -1);
}

// Loads run in the order they were asked for, so one held back by allowSceneActivation also holds
// up those behind it. An asynchronous load requested on frame 10 runs on frame 11 at the earliest.
void SceneManager::ProcessPending() {
  if (pending_.empty()) return;
  // One load per frame; an asynchronous one activates a frame after it was asked for.
  PendingLoad& next = pending_.front();
  if (next.operation) {
    if (world_.time().frameCount() <= next.requestedFrame) return;
    if (!next.operation->allowSceneActivation) {
      next.operation->SetProgress(0.9f);
      return;
    }
  }
  // Taken off the queue before the load, whose callbacks may request another scene: the growing
  // vector could move its entries and leave next dangling.
  PendingLoad request = std::move(next);
  pending_.erase(pending_.begin());
  bool loaded = Perform(request.name, request.file, request.buildIndex);
  if (request.operation) {
    if (loaded) request.operation->Finish();
    else request.operation->Fail();
  }
}

bool SceneManager::Perform(const std::string& name, const std::string& file, int buildIndex) {
  std::string path = (world_.resources().contentDir() / (file + ".json")).string();
  nlohmann::json doc;
  std::string error;
  if (!ReadJsonFile(path, doc, error)) {
    world_.log().Error(error);
    return false;
  }
  LoadContext ctx(world_, file + ".json");
  std::vector<std::unique_ptr<GameObject>> roots;
  std::optional<RenderSettings> look;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.Error("a scene needs a list of \"objects\"");
  } else {
    look = RenderSettings::ForScene(world_, doc, ctx);
    for (const auto& o : doc["objects"])
      if (auto root = SceneBuilder::Build(world_, o, ctx)) roots.push_back(std::move(root));
    ctx.ResolveRefs();
  }
  // The new objects belong only to roots so far, so returning here frees them and changes nothing
  // in the world.
  if (ctx.failed()) {
    for (const auto& e : ctx.errors()) world_.log().Error(e);
    world_.log().Error("scene '" + name + "' was not loaded");
    return false;
  }

  // Outside a frame too, what the load's game code destroys is freed only once the load is done with it.
  World::CleanUpHold hold(world_);
  world_.UnloadSceneObjects(*active_);
  RenderSettings::Of(world_) = *look;
  active_ = std::make_unique<Scene>(name, buildIndex);
  std::vector<GameObject*> placed;
  for (auto& r : roots) {
    r->scene_ = active_.get();
    r->ResetActive(true);
    // The plain pointer is noted before the move below empties r.
    placed.push_back(r.get());
    active_->roots_.push_back(std::move(r));
  }
  world_.RegisterNew(placed);
  // A copy, since a callback may add or remove callbacks during the loop. One added now is first
  // called for the next load, and one removed now is still called for this one.
  auto callbacks = loaded_;
  for (auto& [id, cb] : callbacks) cb(*active_);
  return true;
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&)> callback) {
  loaded_.emplace_back(nextCallbackId_, std::move(callback));
  return nextCallbackId_++;
}

void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(loaded_, [id](auto& p) { return p.first == id; });
}

}  // namespace platform
