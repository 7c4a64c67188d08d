#pragma once
// Scenes: files of objects under content/scenes/, a build order, and loading
// by name or index, at once or over frames.
//
// A scene file is JSON: {"objects": [object, ...]}. An object is
//   {"name": "Player", "id": "player", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "FPScontroller", "id": "motor", "enabled": true, <fields>}],
//    "children": [object, ...]}
// or a template's copy with changes: {"template": "templates/Zombie", "name": ..., "position": ...,
//    "components": [...]} where a listed component of a type the template has sets fields on it,
//    and any other is added. Fields reference objects and components of the same file by id
//   ("lookObj": "camera" or {"ref": "camera"}), assets and templates by their path under content/.
// content/build.json lists the build order: {"scenes": ["Splash", "LOGIN", ...]}.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/routine.h"

namespace platform {

class GameObject;
class World;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Always given back, so a routine can wait on it; an unknown or broken scene ends it at once as failed.
class SceneLoad : public AsyncOperation {
 public:
  // While false the load waits at 0.9 progress.
  bool allowSceneActivation = true;
  bool failed() const { return failed_; }
  void Fail() {
    failed_ = true;
    Finish();
  }

 private:
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  Scene& activeScene() { return *active_; }
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildOrder_.size()); }

  // Inside a frame the load happens at the frame's end; outside, at once.
  // A name is matched exactly, else ignoring case. Returns false for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  // Loads a scene file by its path under content/ ("tests/timer"), at once.
  bool LoadFile(std::string_view contentPath);
  // A test helper: the background loading priority has no effect here.
  void SetBackgroundLoadingPriorityHigh() {}

  // Called after a scene's objects exist (awake and enabled) and before their first Start.
  int AddSceneLoaded(std::function<void(Scene&)> callback);
  void RemoveSceneLoaded(int id);

  // Runs a requested load; the world calls it at the end of each frame.
  void ProcessPending();

 private:
  struct PendingLoad {
    std::string name;
    std::string file;
    int buildIndex = -1;
    std::shared_ptr<SceneLoad> operation;
    uint64_t requestedFrame = 0;
  };
  std::string Resolve(std::string_view name, int& buildIndex) const;
  bool Request(std::string name, int buildIndex, std::shared_ptr<SceneLoad> op);
  bool Perform(const std::string& name, const std::string& file, int buildIndex);

  World& world_;
  std::unique_ptr<Scene> active_;
  std::vector<std::string> buildOrder_;
  std::vector<PendingLoad> pending_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> loaded_;
  int nextCallbackId_ = 1;
};

}  // namespace platform
