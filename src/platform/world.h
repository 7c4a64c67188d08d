#pragma once
// One running game instance: its objects and scenes, time, routines, input,
// preferences, log, random source and services. Several worlds can live in one
// process; the one being stepped is World::Current().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/component_pool.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "platform/world_local.h"
#include "platform/world_system.h"

namespace platform {

class Resources;
class SceneManager;
class Template;
class Scene;

// The content folder of the source tree this build came from.
std::filesystem::path BuiltContentDir();

struct WorldOptions {
  std::filesystem::path contentDir = BuiltContentDir();
  // Where the preferences file lives; empty keeps preferences in memory.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  bool echoLog = true;
  std::string logPrefix;
};

struct Screen {
  int width = 1280;
  int height = 720;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped, else the one made current last.
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  PrefsStore& prefs() { return *prefs_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  Screen& screen() { return screen_; }
  ComponentPool& componentPool() { return componentPool_; }

  // A service of type S, created on first use; stepped in creation order.
  template <class S>
  S& system();
  template <class S>
  S* findSystem() const;

  // One frame of `realSeconds`.
  void Step(float realSeconds);
  void StepFrames(int frames, float realSeconds = 1.0f / 60.0f);
  void StepSeconds(float seconds, float realSeconds = 1.0f / 60.0f);
  bool inFrame() const { return inFrame_; }

  // Objects. New objects go to the top of the active scene, active, at the origin.
  GameObject& CreateObject(std::string name);
  GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& original, vec3 position, quat rotation, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, vec3 position, quat rotation, Transform* parent = nullptr);
  // Handles read as none at once; the destroy hooks run at the end of the frame, or after `delay` seconds.
  // An object that a KeepWhole holds, or one above it, stays whole until the last KeepWhole ends.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Behaviour& component, float delay = 0);
  // Destroys now, hooks included.
  void DestroyImmediate(GameObject& object);

  // While one lives, destroying one of its objects (or an object above one, or a component on one) only takes
  // note: they stay whole, found by searches and their handles, until the last KeepWhole ends, and go then.
  // A hit holds what it struck while its damage runs, so that a death deep in that chain (a networked bot,
  // the offline player, a vehicle and its driver) leaves no caller holding a destroyed object.
  class KeepWhole {
   public:
    KeepWhole(World& world, const std::vector<GameObject*>& objects);
    ~KeepWhole();
    KeepWhole(const KeepWhole&) = delete;
    KeepWhole& operator=(const KeepWhole&) = delete;

   private:
    World& world_;
    size_t from_;
  };
  void DontDestroyOnLoad(GameObject& object);

  // Searches over active objects unless asked otherwise.
  Ref<GameObject> Find(std::string_view nameOrPath) const;
  Ref<GameObject> FindWithTag(std::string_view tag) const;
  std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  Ref<T> FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const;
  // Every top-level object: the active scene's, then the persistent ones.
  std::vector<GameObject*> RootObjects() const;

  // Delivers a message to every component that answers it, disabled and inactive ones included.
  int SendToAll(std::string_view method, const Args& args, const CallInfo& info = {});

  // Storage behind WorldLocal.
  template <class T>
  T& Local(size_t index);

  // Internal to the engine layer.
  // Brings trees into the world: every object exists before the first Awake of any.
  void RegisterNew(const std::vector<GameObject*>& roots);
  void RegisterNew(GameObject& root) { RegisterNew(std::vector<GameObject*>{&root}); }
  void NotifyActiveChanged(GameObject& object, bool nowActive);
  void NotifyEnabledChanged(Behaviour& component);
  void CallHook(Behaviour& component, void (Behaviour::*hook)(), const char* name);
  void UnloadSceneObjects(Scene& scene);
  Scene& persistentScene() { return *persistent_; }
  // Grows whenever objects or components come or go, an object is switched on or off, or moves in the hierarchy:
  // what is found by walking the hierarchy stays valid while it stays the same.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void HierarchyChanged() { ++hierarchyVersion_; }
  // Grows whenever an object or component is destroyed: a handle found alive stays alive while it stays the same.
  uint64_t destroyVersion() const { return destroyVersion_; }
  // Keeps the lists of live objects by tag.
  void Index(GameObject& object);
  void Unindex(GameObject& object);
  // Outside a frame, what is destroyed while one lives waits for its end as it would wait for the frame's end:
  // a scene load and objects waking up run game code that may destroy what the loader still walks.
  class CleanUpHold {
   public:
    explicit CleanUpHold(World& world);
    ~CleanUpHold();
    CleanUpHold(const CleanUpHold&) = delete;
    CleanUpHold& operator=(const CleanUpHold&) = delete;

   private:
    World& world_;
  };

 private:
  struct LocalHolder {
    virtual ~LocalHolder() = default;
  };
  template <class T>
  struct TypedLocal : LocalHolder {
    T value{};
  };
  struct PendingDestroy {
    double due;
    Ref<GameObject> object;
    Ref<Behaviour> component;
  };
  // A component and its place in creation order. The lists of components are sorted by it, so that one is
  // found, added or taken out by binary search without reading any component.
  struct Entry {
    uint64_t seq;
    Behaviour* c;
  };
  // The components of one type the type searches found, in creation order. New components are looked at
  // when the next search runs and dead ones leave when the world compacts, so no search walks them all.
  struct TypeSearch {
    bool (*matches)(const Behaviour*);
    std::vector<Entry> found;
    size_t scanned = 0;  // how far into all_ it has looked
  };

  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void EnableComponent(Behaviour& c);
  void DisableComponent(Behaviour& c);
  // Logs the hook's error that is being handled.
  void ReportHookError(const Behaviour& c, const char* name);
  void RefreshUpdates(Behaviour& c);
  // Keeps the passes' lists holding exactly the components whose updates_ is set.
  void SetUpdates(Behaviour& c, bool updates);
  void Track(Behaviour& c);
  void FlushStarts();
  template <void (Behaviour::*Hook)()>
  void RunPass(int hookIndex, const char* name);
  void MarkDestroyed(GameObject& object);
  void MarkDestroyed(Behaviour& component);
  void RunDestroyHooks(GameObject& object);
  void FinishDestroyed();
  void CleanUp();
  void ProcessDelayedDestroys();
  bool Kept(const GameObject& object) const;
  void ProcessDeferredDestroys();
  // Frees the destroyed objects unless a frame, a load or an awakening is still running.
  void CleanUpWhenIdle();
  void Compact();
  const std::vector<Entry>& OfType(std::type_index type, bool (*matches)(const Behaviour*)) const;
  template <class T>
  static bool IsA(const Behaviour* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  // The active tagged objects the searches see, in hierarchy order.
  std::vector<GameObject*> ActiveWithTag(std::string_view tag) const;
  using Pose = std::pair<vec3, quat>;
  GameObject& CloneTree(const GameObject& original, Transform* parent, const Pose* pose);

  // First, so that it outlives every component the other members hold.
  ComponentPool componentPool_;
  WorldOptions options_;
  Log log_;
  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<PrefsStore> prefs_;
  Scheduler scheduler_{*this};
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> persistent_;
  Screen screen_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemsByIndex_;  // by detail::SystemIndex, none where not made yet
  std::vector<std::unique_ptr<LocalHolder>> locals_;

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  // The components whose types answer one message sent to all, in creation order, kept as the type searches
  // are: what the network tells every component a few times a second walks its receivers, not the world.
  struct MessageSearch {
    std::unordered_map<const ComponentType*, bool> answers;  // a type's messages are fixed when it registers
    std::vector<Entry> found;
    size_t scanned = 0;
  };
  std::unordered_map<std::string, MessageSearch, TagHash, std::equal_to<>> messageSearches_;
  std::vector<Entry> all_;  // every live component, in creation order
  mutable std::unordered_map<std::type_index, TypeSearch> typeSearches_;
  // By hook (fixed update, update, late update, GUI): the components the pass calls, in creation order.
  std::vector<Entry> updating_[4];
  uint64_t updatingEdits_ = 0;  // grows whenever one of those lists changes
  uint64_t nextSeq_ = 0;
  std::vector<uint64_t> seqOfRow_;  // by Behaviour::row_
  std::vector<uint32_t> freeRows_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Entry> destroyedSinceCompact_;  // still in all_ and the searches until they are compacted
  std::vector<std::unique_ptr<GameObject>> doomedObjects_;
  std::vector<ComponentPtr> doomedComponents_;
  std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
  std::vector<ComponentPtr> graveyardComponents_;
  std::vector<PendingDestroy> delayed_;
  std::vector<PendingDestroy> deferred_;
  std::vector<Ref<GameObject>> kept_;  // what the living KeepWholes hold, the outermost's first
  int keepDepth_ = 0;
  int cleanUpHolds_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t destroyVersion_ = 0;
  bool inFrame_ = false;
  bool tearingDown_ = false;
};

template <class S>
S& World::system() {
  if (S* found = findSystem<S>()) return *found;
  auto owned = std::make_unique<S>(*this);
  S& ref = *owned;
  const size_t index = detail::SystemIndex<S>();
  if (index >= systemsByIndex_.size()) systemsByIndex_.resize(index + 1, nullptr);
  systemsByIndex_[index] = owned.get();
  systems_.push_back(std::move(owned));
  return ref;
}

template <class S>
S* World::findSystem() const {
  const size_t index = detail::SystemIndex<S>();
  return index < systemsByIndex_.size() ? static_cast<S*>(systemsByIndex_[index]) : nullptr;
}

template <class T>
Ref<T> World::FindObjectOfType(bool includeInactive) const {
  for (const Entry& e : OfType(typeid(T), &IsA<T>)) {
    if (e.c->destroyed_ || (!includeInactive && !e.c->gameObject().activeInHierarchy())) continue;
    return Ref<T>(static_cast<T*>(e.c));
  }
  return nullptr;
}

template <class T>
std::vector<Ref<T>> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<Ref<T>> found;
  for (const Entry& e : OfType(typeid(T), &IsA<T>)) {
    if (e.c->destroyed_ || (!includeInactive && !e.c->gameObject().activeInHierarchy())) continue;
    found.emplace_back(static_cast<T*>(e.c));
  }
  return found;
}

template <class T>
T& World::Local(size_t index) {
  if (locals_.size() <= index) locals_.resize(index + 1);
  if (!locals_[index]) locals_[index] = std::make_unique<TypedLocal<T>>();
  return static_cast<TypedLocal<T>&>(*locals_[index]).value;
}

template <class T>
T& WorldLocal<T>::get() const {
  return World::Current().Local<T>(index_);
}

}  // namespace platform
