/*
 * Runs one game world: it brings objects in, calls their hooks frame by frame, and takes them out
 * again. RegisterNew numbers each component in creation order, and SetUpdates keeps a sorted list
 * for every pass, which Step walks between its fixed steps, routines and systems. Destruction goes
 * in stages: marking cuts the handles and moves ownership to the doomed lists, FinishDestroyed
 * runs the hooks and fills the graveyards, and CleanUp compacts the lists before it frees the
 * memory. Step holds that last stage back with inFrame_, other walkers with a CleanUpHold, so raw
 * pointers in the lists stay readable until then.
 */
#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/object_cloner.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace platform {

std::filesystem::path BuiltContentDir() { return BRACKENFALL_CONTENT_DIR; }

namespace {
// Kept per thread, so worlds stepped on different threads do not replace each other here.
thread_local World* current = nullptr;

constexpr int kFixed = 0, kUpdate = 1, kLate = 2, kGui = 3;
// Indexed by the pass numbers above, as updating_ is; the two must keep the same order.
constexpr uint32_t kPassHooks[4] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookGui};
constexpr uint32_t kAnyPass = kHookFixedUpdate | kHookUpdate | kHookLateUpdate | kHookGui;

// The argument order is what std::lower_bound wants; SeqAfter has it turned round for
// std::upper_bound.
template <class E>
bool SeqBefore(const E& e, uint64_t seq) {
  return e.seq < seq;
}
template <class E>
bool SeqAfter(uint64_t seq, const E& e) {
  return seq < e.seq;
}

// Takes destroyed components (`dead`, in creation order) out of a list in creation order, keeping the
// others' order: each is found by binary search and only what follows the first of them moves, so the cost
// goes with what died, not with the list. Returns the places they held.
template <class E>
std::vector<size_t> EraseDead(std::vector<E>& list, const std::vector<E>& dead) {
  // With 2, 5, 7, 9 in the list and 5, 9 dead, 5 is found at place 1, then 9 at place 3, and 7
  // moves down to place 1. The tail is cut from place 2, leaving 2, 7 and returning 1, 3.
  std::vector<size_t> gone;
  auto in = list.begin(), out = list.end();
  for (const E& d : dead) {
    auto hit = std::lower_bound(in, list.end(), d.seq, SeqBefore<E>);
    // The dead are sorted too, so once one lies past the end, those after it do as well.
    if (hit == list.end()) break;
    // Not in this list: a search's list holds only the components it matched.
    if (hit->seq != d.seq) continue;
    gone.push_back(static_cast<size_t>(hit - list.begin()));
    // While `out` is still the end nothing has been dropped, so the first hit only marks where the
    // gap begins; later hits move the survivors between two dead ones down into it.
    out = out == list.end() ? hit : std::move(in, hit, out);
    in = hit + 1;
  }
  // Without a hit `out` is still the end, and the move below would write past the list.
  if (gone.empty()) return gone;
  list.erase(std::move(in, list.end(), out), list.end());
  return gone;
}

// Makes a world current for the length of a step.
class CurrentScope {
 public:
  // Remembers the world that was current, so scopes nest: stepping one world from inside another's
  // step gives the outer one back afterwards.
  explicit CurrentScope(World* w) : previous_(current) { current = w; }
  ~CurrentScope() { current = previous_; }

 private:
  World* previous_;
};
}  // namespace

// The number is shared by the whole process, so one service type has the same place in every
// world's systemsByIndex_.
size_t detail::NewSystemIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

WorldLocalBase::WorldLocalBase() {
  static size_t next = 0;
  index_ = next++;
}

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
  // Set before the parts below are made, and left set afterwards: a new world stays current
  // without a call to MakeCurrent.
  current = this;
  log_.SetEcho(options_.echoLog);
  log_.SetPrefix(options_.logPrefix);
  prefs_ = options_.dataDir.empty() ? std::make_unique<PrefsStore>() : std::make_unique<PrefsStore>(options_.dataDir, log_);
  resources_ = std::make_unique<Resources>(*this, options_.contentDir);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  scenes_ = std::make_unique<SceneManager>(*this);
}

// Objects go before the systems, because unloading calls each system's SceneUnloading and the
// destroy hooks may still ask for a service. Preferences are saved after those hooks, so what they
// write is included.
World::~World() {
  CurrentScope scope(this);
  tearingDown_ = true;
  UnloadSceneObjects(scenes_->activeScene());
  UnloadSceneObjects(*persistent_);
  CleanUp();
  prefs_->Save();
  systems_.clear();
  if (current == this) current = nullptr;
}

World& World::Current() {
  if (!current) {
    std::fprintf(stderr, "no world is current\n");
    std::abort();
  }
  return *current;
}

World* World::CurrentOrNull() { return current; }
void World::MakeCurrent() { current = this; }

// An error ends only the hook that threw it. Callers set their flag (awoken_, started_,
// enabledCalled_) before calling, so a hook that failed is not tried again.
void World::CallHook(Behaviour& c, void (Behaviour::*hook)(), const char* name) {
  try {
    (c.*hook)();
  } catch (...) {
    ReportHookError(c, name);
  }
}

// Throws the current exception again to learn its type, so it may only be called from inside a
// catch block; elsewhere the bare throw ends the process.
void World::ReportHookError(const Behaviour& c, const char* name) {
  try {
    throw;
  } catch (const std::exception& e) {
    log_.Error(std::string(name) + " of " + c.type().name + " on '" + c.name() + "': " + e.what());
  } catch (...) {
    log_.Error(std::string(name) + " of " + c.type().name + " on '" + c.name() + "' failed");
  }
}

// Gives the component a row and a sequence number. Rows are reused after a destruction, sequence
// numbers never are, so appending to all_ keeps it sorted by creation.
void World::Track(Behaviour& c) {
  c.tracked_ = true;
  uint32_t row;
  if (!freeRows_.empty()) {
    row = freeRows_.back();
    freeRows_.pop_back();
  } else {
    row = static_cast<uint32_t>(seqOfRow_.size());
    if (row == Behaviour::kRows) {
      std::fprintf(stderr, "too many components in one world\n");
      std::abort();
    }
    seqOfRow_.push_back(0);
  }
  c.row_ = row;
  seqOfRow_[row] = nextSeq_;
  all_.push_back({nextSeq_++, &c});
}

// Works in three rounds over the whole batch: list the objects, track all their components, then
// wake them. An Awake can therefore find any object or component of its batch, even one that wakes
// later.
void World::RegisterNew(const std::vector<GameObject*>& roots) {
  HierarchyChanged();
  std::vector<GameObject*> order;
  // Roots and children are pushed in reverse so that they pop in order, parents first: A with
  // children B and C gives A, B, C.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->transform().children_.rbegin(); it != o->transform().children_.rend(); ++it) stack.push_back(it->get());
  }
  for (GameObject* o : order) {
    o->inWorld_ = true;
    // SIZE_MAX means the object is in no tag list; one that is indexed already must not be entered
    // twice.
    if (o->tagSlot_ == SIZE_MAX) Index(*o);
    for (auto& c : o->components_) Track(*c);
  }
  // Held weakly: an Awake may destroy objects of the same batch; the hold keeps their memory until all are awake.
  CleanUpHold hold(*this);
  std::vector<Ref<GameObject>> live(order.begin(), order.end());
  for (auto& o : live)
    if (o && o->alive() && o->activeInHierarchy()) Activate(*o);
}

// Awake runs once in a component's life, OnEnable each time it becomes active. Both run for one
// component before the next one is looked at.
void World::Activate(GameObject& o) {
  // Index loop: a hook may add components, or remove its own, which moves the later ones down one place.
  for (size_t i = 0; i < o.components_.size();) {
    Behaviour& c = *o.components_[i];
    if (c.destroyed_) {
      ++i;
      continue;
    }
    if (!c.awoken_) {
      c.awoken_ = true;
      CallHook(c, &Behaviour::Awake, "Awake");
    }
    // The Awake switched off or destroyed its own object. The remaining components are left as
    // they are and wake if the object is activated later.
    if (!o.activeInHierarchy() || !o.alive()) return;
    // The component took itself out of the list, so the next one now stands at `i`; stepping on
    // would skip it.
    if (i >= o.components_.size() || o.components_[i].get() != &c) continue;
    if (c.enabled_ && !c.destroyed_) EnableComponent(c);
    ++i;
  }
}

// Stops the routines of disabled components too. Disabling a single component goes through
// DisableComponent alone, which leaves its routines running.
void World::Deactivate(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Behaviour& c = *o.components_[i];
    scheduler_.StopAll(c);
    if (!c.destroyed_) DisableComponent(c);
  }
}

// enabledCalled_ pairs the hooks: OnEnable and OnDisable strictly alternate, however often the
// switches are set to the same value.
void World::EnableComponent(Behaviour& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  CallHook(c, &Behaviour::OnEnable, "OnEnable");
  // A component switched off and on before its Start is queued twice; FlushStarts passes over the
  // second entry because started_ is set by then.
  if (!c.started_) pendingStart_.push_back(&c);
}

void World::DisableComponent(Behaviour& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  CallHook(c, &Behaviour::OnDisable, "OnDisable");
}

// The objects' active flags must be up to date before this call, since RefreshUpdates reads them.
// The pass lists change first, so they are already right when the hooks run.
void World::NotifyActiveChanged(GameObject& o, bool nowActive) {
  for (auto& c : o.components_) RefreshUpdates(*c);
  if (nowActive) Activate(o);
  else Deactivate(o);
}

// Also the way in for a component just added to a live object, told by tracked_ being unset. On an
// inactive object it is only tracked, and its Awake waits for Activate.
void World::NotifyEnabledChanged(Behaviour& c) {
  GameObject& o = c.gameObject();
  if (!c.tracked_) {
    // Newly attached to a live object.
    HierarchyChanged();
    Track(c);
    if (o.activeInHierarchy()) {
      c.awoken_ = true;
      CallHook(c, &Behaviour::Awake, "Awake");
      if (c.enabled_ && !c.destroyed_ && o.activeInHierarchy()) EnableComponent(c);
    }
    return;
  }
  RefreshUpdates(c);
  if (!o.activeInHierarchy()) return;
  if (c.enabled_) EnableComponent(c);
  else DisableComponent(c);
}

// Goes by index because a Start may enable more components, which join the end of the queue and
// start in this same flush. One skipped for being off is dropped safely from the queue: switching
// it on again goes through EnableComponent, which queues it anew.
void World::FlushStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* c = pendingStart_[i];
    if (c->destroyed_ || c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
    // Set before the call, so the component joins the pass lists even when its Start throws.
    c->started_ = true;
    RefreshUpdates(*c);
    CallHook(*c, &Behaviour::Start, "Start");
  }
  pendingStart_.clear();
}

void World::RefreshUpdates(Behaviour& c) {
  SetUpdates(c, c.started_ && c.enabled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy_);
}

// Does nothing unless the state changes, so a component is never entered twice. It needs the
// component's row, which is why MarkDestroyed calls it before giving the row back.
void World::SetUpdates(Behaviour& c, bool updates) {
  if (c.updates_ == updates) return;
  c.updates_ = updates;
  const uint32_t hooks = c.type().hooks;
  // Types without any per-frame hook are in no list and need no search.
  if (!(hooks & kAnyPass)) return;
  const Entry e{seqOfRow_[c.row_], &c};
  for (int p = 0; p < 4; ++p) {
    if (!(hooks & kPassHooks[p])) continue;
    auto& list = updating_[p];
    auto at = std::lower_bound(list.begin(), list.end(), e.seq, SeqBefore<Entry>);
    if (updates) list.insert(at, e);
    else if (at != list.end() && at->c == &c) list.erase(at);
  }
  // Tells a running pass that its place in the list may have shifted.
  ++updatingEdits_;
}

template <void (Behaviour::*Hook)()>
void World::RunPass(int index, const char* name) {
  // The list is in creation order, which is not the order of memory: the components a few places on are
  // fetched while this one runs.
  constexpr size_t kAhead = 12;
  const auto& list = updating_[index];
  uint64_t edits = updatingEdits_;
  for (size_t i = 0; i < list.size();) {
    if (i + kAhead < list.size()) {
      const char* ahead = reinterpret_cast<const char*>(list[i + kAhead].c);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    // A copy, because the hook may edit the list and move its entries.
    const Entry e = list[i];
    try {
      (e.c->*Hook)();
    } catch (...) {
      ReportHookError(*e.c, name);
    }
    if (updatingEdits_ == edits) {
      ++i;
      continue;
    }
    // A hook switched components on or off: on from the first that comes after this one, so that one switched
    // on later in the order runs, one earlier waits for the next pass, and none runs twice.
    edits = updatingEdits_;
    // With 3, 5, 8 in the list, suppose the hook of 5 switches 3 off. The list is now 5, 8, and
    // the first after 5 is at place 1, so 8 runs next; simply adding one to `i` would skip it.
    i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), e.seq, SeqAfter<Entry>) - list.begin());
  }
}

// Runs one frame in a fixed order: input, fixed steps, Update, timed calls and routines,
// LateUpdate, OnGUI, destroy hooks, then scene changes and the freeing of memory.
void World::Step(float realSeconds) {
  CurrentScope scope(this);
  inFrame_ = true;
  realSeconds = std::max(0.0f, realSeconds);
  // A long stall is not replayed as game time: at most a third of a second per frame.
  float unscaled = std::min(realSeconds, 1.0f / 3.0f);
  // Real time takes the whole stall, game time the capped part: a frame of 1 s at time scale 0.5
  // adds 1 s here, 0.333 s to unscaledTime_ and 0.167 s to time_.
  time_.realtime_ += realSeconds;
  time_.unscaledDeltaTime_ = unscaled;
  time_.unscaledTime_ += unscaled;
  time_.deltaTime_ = unscaled * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  ++time_.frameCount_;

  input_.BeginFrame();
  // By index, here and below: a system may create another through system(), which can move the
  // list's storage.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameStart();

  time_.accumulator_ += time_.deltaTime_;
  int steps = 0;
  // The small allowance lets a sum that rounding left just short of a step count as one. With
  // steps of 0.02 s, a frame of 0.05 s runs two and leaves 0.01 s for the next frame.
  while (time_.accumulator_ + 1e-7 >= time_.fixedDeltaTime_ && steps < time_.maxFixedSteps_) {
    time_.accumulator_ -= time_.fixedDeltaTime_;
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.inFixedStep_ = true;
    // Repeated in every step, so what one step switched on has had its Start before the next
    // step's FixedUpdate.
    FlushStarts();
    RunPass<&Behaviour::FixedUpdate>(kFixed, "FixedUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStepEnd();
    time_.inFixedStep_ = false;
    scheduler_.ResumeAfterFixedStep();
    ++steps;
  }
  // At the step limit the backlog is cut to one step at most; otherwise slow frames would pile up
  // ever more steps for later ones.
  if (steps == time_.maxFixedSteps_) time_.accumulator_ = std::min<double>(time_.accumulator_, time_.fixedDeltaTime_);

  FlushStarts();
  RunPass<&Behaviour::Update>(kUpdate, "Update");
  scheduler_.RunTimedCalls();
  scheduler_.ResumeAfterUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->UpdateEnd();
  // Components enabled during Update get their Start here and so take part in this frame's
  // LateUpdate.
  FlushStarts();
  RunPass<&Behaviour::LateUpdate>(kLate, "LateUpdate");
  RunPass<&Behaviour::OnGUI>(kGui, "OnGUI");
  scheduler_.ResumeAtEndOfFrame();

  // Comes before FinishDestroyed, so objects whose delay has run out get their destroy hooks in
  // this same frame.
  ProcessDelayedDestroys();
  FinishDestroyed();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd();
  // Cleared before the pending scene work, which therefore runs outside the frame; CleanUp then
  // frees what both left behind.
  inFrame_ = false;
  scenes_->ProcessPending();
  CleanUp();
  prefs_->Save();
}

void World::StepFrames(int frames, float realSeconds) {
  for (int i = 0; i < frames; ++i) Step(realSeconds);
}

// Rounds to the nearest whole number of frames: 1 s in frames of 0.3 s gives 3 frames, 0.9 s in
// all.
void World::StepSeconds(float seconds, float realSeconds) {
  int frames = static_cast<int>(seconds / realSeconds + 0.5f);
  StepFrames(frames, realSeconds);
}

GameObject& World::CreateObject(std::string name) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  Scene& scene = scenes_->activeScene();
  o.scene_ = &scene;
  scene.roots_.push_back(std::move(owned));
  RegisterNew(o);
  return o;
}

// The copy is built outside the world, then linked, posed and given its active state, and only
// then registered. Its hooks thus see it complete and in place.
GameObject& World::CloneTree(const GameObject& original, Transform* parent, const Pose* pose) {
  std::unique_ptr<GameObject> copy = CloneDetached(*this, original);
  GameObject& o = *copy;
  if (parent) {
    o.transform().parent_ = parent;
    parent->children_.push_back(std::move(copy));
  } else {
    Scene& scene = scenes_->activeScene();
    o.scene_ = &scene;
    scene.roots_.push_back(std::move(copy));
  }
  o.transform().MarkDirty();
  // The pose is set before the copy wakes, so its Awake sees where it is.
  if (pose) o.transform().SetPositionAndRotation(pose->first, pose->second);
  // Must come before RegisterNew, which reads the active state to decide what to wake; a copy
  // under an inactive parent stays asleep.
  o.ResetActive(!parent || parent->gameObject().activeInHierarchy());
  RegisterNew(o);
  return o;
}

GameObject& World::Instantiate(const Template& original, Transform* parent) { return CloneTree(original.root(), parent, nullptr); }

GameObject& World::Instantiate(const Template& original, vec3 position, quat rotation, Transform* parent) {
  Pose pose{position, rotation};
  return CloneTree(original.root(), parent, &pose);
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) { return CloneTree(original, parent, nullptr); }

GameObject& World::Instantiate(const GameObject& original, vec3 position, quat rotation, Transform* parent) {
  Pose pose{position, rotation};
  return CloneTree(original, parent, &pose);
}

// Runs no OnDisable or OnDestroy; FinishDestroyed does that later. The entry stays in all_ and the
// searches until Compact, so walkers of those lists must test destroyed_.
void World::MarkDestroyed(Behaviour& c) {
  if (c.destroyed_) return;
  SetUpdates(c, false);
  c.destroyed_ = true;
  HierarchyChanged();
  ++destroyVersion_;
  scheduler_.StopAll(c);
  scheduler_.CancelInvoke(c, {});
  c.Object::MarkDestroyed();
  if (!c.tracked_) return;
  // The sequence number is copied out first, because the row's next owner overwrites it.
  destroyedSinceCompact_.push_back({seqOfRow_[c.row_], &c});
  // Nothing looks its row up again: a destroyed component never updates.
  freeRows_.push_back(c.row_);
}

// Marks the whole tree before any of its destroy hooks run, so none of them finds a live handle to
// another part of it.
void World::MarkDestroyed(GameObject& o) {
  o.destroying_ = true;
  HierarchyChanged();
  ++destroyVersion_;
  if (o.tagSlot_ != SIZE_MAX) Unindex(o);
  for (auto& c : o.components_) MarkDestroyed(*c);
  for (auto& child : o.transform().children_) MarkDestroyed(*child);
  o.Object::MarkDestroyed();
}

void World::Destroy(GameObject& object, float delay) {
  if (!object.alive() || object.destroying_) return;
  if (delay > 0) {
    // Counted in game time, so a time scale of 0 holds the delay up.
    delayed_.push_back({time_.timeAsDouble() + delay, Ref<GameObject>(&object), nullptr});
    return;
  }
  if (Kept(object)) {
    deferred_.push_back({0, Ref<GameObject>(&object), nullptr});
    return;
  }
  MarkDestroyed(object);
  // Out of its parent's children (or its scene) at once; the hooks run at the frame's end.
  auto* list = object.transform().Siblings();
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &object; });
  if (it == list->end()) return;
  // Ownership moves to the doomed list, which keeps the object in memory for its hooks.
  doomedObjects_.push_back(std::move(*it));
  list->erase(it);
  CleanUpWhenIdle();
}

void World::Destroy(Behaviour& component, float delay) {
  if (!component.alive()) return;
  if (delay > 0) {
    delayed_.push_back({time_.timeAsDouble() + delay, nullptr, Ref<Behaviour>(&component)});
    return;
  }
  // Only a component directly on a kept object waits; one on an object above it goes at once,
  // unlike that object itself.
  if (std::any_of(kept_.begin(), kept_.end(), [&](const auto& k) { return k.get() == &component.gameObject(); })) {
    deferred_.push_back({0, nullptr, Ref<Behaviour>(&component)});
    return;
  }
  MarkDestroyed(component);
  auto& list = component.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it == list.end()) return;
  doomedComponents_.push_back(std::move(*it));
  list.erase(it);
  CleanUpWhenIdle();
}

// Sets the kept list aside so that Destroy does not defer, and puts it back before the hooks run.
// Within a frame only the hooks run now; the memory is freed at the frame's end.
void World::DestroyImmediate(GameObject& object) {
  CleanUpHold hold(*this);
  auto kept = std::exchange(kept_, {});
  Destroy(object);
  kept_ = std::move(kept);
  FinishDestroyed();
}

// Notes where its own entries begin in the shared list. Living KeepWholes form a stack and must
// end in reverse order: with 2 entries held outside and 3 added here, ending this one cuts the
// list back to 2.
World::KeepWhole::KeepWhole(World& world, const std::vector<GameObject*>& objects)
    : world_(world), from_(world.kept_.size()) {
  ++world_.keepDepth_;
  for (GameObject* o : objects)
    if (o) world_.kept_.emplace_back(o);
}

World::KeepWhole::~KeepWhole() {
  world_.kept_.resize(from_);
  if (--world_.keepDepth_ == 0) world_.ProcessDeferredDestroys();
}

// Climbs from every kept object to its root, since destroying anything on that path would take the
// kept object with it.
bool World::Kept(const GameObject& object) const {
  for (const auto& k : kept_)
    for (const Transform* t = k ? &k->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == &object) return true;
  return false;
}

// The hold lets every noted item be marked before any destroy hook runs. An item noted twice, or
// gone with a parent handled earlier, has an empty handle by its turn and is passed over.
void World::ProcessDeferredDestroys() {
  auto due = std::move(deferred_);
  deferred_.clear();
  CleanUpHold hold(*this);
  for (auto& d : due) {
    if (d.object) Destroy(*d.object);
    if (d.component) Destroy(*d.component);
  }
}

World::CleanUpHold::CleanUpHold(World& world) : world_(world) { ++world_.cleanUpHolds_; }

World::CleanUpHold::~CleanUpHold() {
  if (--world_.cleanUpHolds_ == 0) world_.CleanUpWhenIdle();
}

void World::CleanUpWhenIdle() {
  if (!inFrame_ && cleanUpHolds_ == 0) CleanUp();
}

// Moves the whole tree the object belongs to, not just the object, into the persistent scene, so
// unloading the active scene no longer reaches it.
void World::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform().root();
  GameObject& top = root.gameObject();
  Scene* from = top.scene_;
  if (!from || from == persistent_.get()) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == &top; });
  if (it == from->roots_.end()) return;
  HierarchyChanged();
  top.scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(*it));
  from->roots_.erase(it);
}

// Children come before their parent. A component that never woke gets neither hook.
void World::RunDestroyHooks(GameObject& o) {
  for (auto& child : o.transform().children_) RunDestroyHooks(*child);
  for (auto& c : o.components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      CallHook(*c, &Behaviour::OnDisable, "OnDisable");
    }
    if (c->awoken_) CallHook(*c, &Behaviour::OnDestroy, "OnDestroy");
  }
}

void World::FinishDestroyed() {
  // Destroy hooks may destroy more; repeat until nothing is left.
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    // Both lists are moved out first, because hooks that destroy more add to the members while
    // these are being walked.
    auto objects = std::move(doomedObjects_);
    auto components = std::move(doomedComponents_);
    doomedObjects_.clear();
    doomedComponents_.clear();
    for (auto& c : components) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        CallHook(*c, &Behaviour::OnDisable, "OnDisable");
      }
      if (c->awoken_) CallHook(*c, &Behaviour::OnDestroy, "OnDestroy");
    }
    for (auto& o : objects) RunDestroyHooks(*o);
    // Freed only once no pass can still reach them.
    for (auto& c : components) graveyardComponents_.push_back(std::move(c));
    for (auto& o : objects) graveyardObjects_.push_back(std::move(o));
  }
}

// Compact must come before the graveyards are emptied: it reads destroyed_ through the raw
// pointers in pendingStart_ and takes dead entries out of every list.
void World::CleanUp() {
  FinishDestroyed();
  Compact();
  graveyardComponents_.clear();
  graveyardObjects_.clear();
}

void World::ProcessDelayedDestroys() {
  double now = time_.timeAsDouble();
  std::vector<PendingDestroy> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    // Entries whose target is already gone are dropped here too, without waiting for their time.
    if (it->due <= now + 1e-9 || (!it->object && !it->component)) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    if (d.object) Destroy(*d.object);
    if (d.component) Destroy(*d.component);
  }
}

void World::Compact() {
  if (destroyedSinceCompact_.empty()) return;
  std::vector<Entry> dead = std::move(destroyedSinceCompact_);
  destroyedSinceCompact_.clear();
  // Components die in any order, but EraseDead needs them in creation order.
  std::sort(dead.begin(), dead.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  const std::vector<size_t> gone = EraseDead(all_, dead);
  // `gone` holds places in all_ before the erase. With 1, 3, 6 gone and `scanned` at 4, two of
  // them lay before it, so it drops to 2 and the next search neither skips nor repeats a
  // component.
  auto closeUp = [&](std::vector<Entry>& found, size_t& scanned) {
    EraseDead(found, dead);
    // Those it had looked at close up under it; the others it never sees.
    scanned -= static_cast<size_t>(std::lower_bound(gone.begin(), gone.end(), scanned) - gone.begin());
  };
  for (auto& [type, search] : typeSearches_) closeUp(search.found, search.scanned);
  for (auto& [method, search] : messageSearches_) closeUp(search.found, search.scanned);
  // Still in memory: they are freed after this.
  if (!pendingStart_.empty()) std::erase_if(pendingStart_, [](const Behaviour* c) { return c->destroyed_; });
}

// Systems are told while the objects are still whole. Every tree is marked before the first hook
// runs; the memory itself waits for CleanUp.
void World::UnloadSceneObjects(Scene& scene) {
  for (auto& system : systems_) system->SceneUnloading();
  auto roots = std::move(scene.roots_);
  scene.roots_.clear();
  for (auto& r : roots) MarkDestroyed(*r);
  for (auto& r : roots) doomedObjects_.push_back(std::move(r));
  FinishDestroyed();
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (auto& r : scenes_->activeScene().roots()) roots.push_back(r.get());
  for (auto& r : persistent_->roots()) roots.push_back(r.get());
  return roots;
}

Ref<GameObject> World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  bool path = nameOrPath.find('/') != std::string_view::npos;
  if (path) {
    // "/A/B/C" and "A/B/C" mean the same: the root A, then "B/C" below it. Roots may share a name,
    // so the loop goes on when one lacks the rest of the path.
    std::string_view rest = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    size_t slash = rest.find('/');
    std::string_view top = rest.substr(0, slash);
    for (GameObject* r : RootObjects()) {
      if (r->name() != top || !r->activeInHierarchy()) continue;
      Transform* t = slash == std::string_view::npos ? &r->transform() : r->transform().Find(rest.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return Ref<GameObject>(&t->gameObject());
    }
    return nullptr;
  }
  Ref<GameObject> found;
  for (GameObject* r : RootObjects()) {
    r->VisitSelfAndChildren(false, [&](const GameObject& o) {
      if (o.name() == nameOrPath) found = Ref<GameObject>(const_cast<GameObject*>(&o));
      return !found;
    });
    if (found) return found;
  }
  return nullptr;
}

void World::Index(GameObject& o) {
  auto& list = tagged_[o.tag_];
  o.tagSlot_ = list.size();
  list.push_back(&o);
}

// Fills the hole with the last entry, so the cost does not grow with the list: taking A from A, B,
// C leaves C, B. tag_ must still be the tag the object was indexed under. The last line also
// covers the object being the last entry itself.
void World::Unindex(GameObject& o) {
  auto& list = tagged_.find(o.tag_)->second;
  GameObject* last = list.back();
  list[o.tagSlot_] = last;
  last->tagSlot_ = o.tagSlot_;
  list.pop_back();
  o.tagSlot_ = SIZE_MAX;
}

// Starts from the tag's list, whose order Unindex shuffles, and then restores the order of the
// hierarchy.
std::vector<GameObject*> World::ActiveWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return found;
  const Scene* active = &scenes_->activeScene();
  for (GameObject* o : it->second) {
    const Scene* scene = o->scene();
    if (o->activeInHierarchy() && (scene == active || scene == persistent_.get())) found.push_back(o);
  }
  if (found.size() < 2) return found;
  // Several: in the order a walk of the hierarchy meets them, which a walk gives at once when they are many.
  constexpr size_t kSortedByPath = 16;
  if (found.size() > kSortedByPath) {
    found.clear();
    for (GameObject* r : RootObjects())
      r->VisitSelfAndChildren(false, [&](const GameObject& o) {
        if (o.tag() == tag) found.push_back(const_cast<GameObject*>(&o));
        return true;
      });
    return found;
  }
  int activeRoots = static_cast<int>(active->roots().size());
  // Sibling places from the root down, compared as lists. Persistent roots count on after the
  // active scene's, as in RootObjects: with 3 active roots, the second child of the first
  // persistent root has 3, 1. A parent's path is the start of its child's, so it sorts first.
  auto path = [&](const GameObject* o) {
    std::vector<int> p;
    const Transform* t = &o->transform();
    for (; t->parent(); t = t->parent()) p.push_back(t->GetSiblingIndex());
    p.push_back(t->GetSiblingIndex() + (t->gameObject().scene_ == active ? 0 : activeRoots));
    std::reverse(p.begin(), p.end());
    return p;
  };
  std::vector<std::pair<std::vector<int>, GameObject*>> keyed;
  for (GameObject* o : found) keyed.emplace_back(path(o), o);
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].second;
  return found;
}

Ref<GameObject> World::FindWithTag(std::string_view tag) const {
  auto all = ActiveWithTag(tag);
  return all.empty() ? nullptr : Ref<GameObject>(all.front());
}

std::vector<Ref<GameObject>> World::FindGameObjectsWithTag(std::string_view tag) const {
  auto all = ActiveWithTag(tag);
  return {all.begin(), all.end()};
}

// Looks only at components added since the last search of this type. The result may hold destroyed
// ones until the next Compact, so callers check destroyed_.
const std::vector<World::Entry>& World::OfType(std::type_index type, bool (*matches)(const Behaviour*)) const {
  TypeSearch& search = typeSearches_.try_emplace(type, TypeSearch{matches, {}, 0}).first->second;
  for (; search.scanned < all_.size(); ++search.scanned)
    if (search.matches(all_[search.scanned].c)) search.found.push_back(all_[search.scanned]);
  return search.found;
}

int World::SendToAll(std::string_view method, const Args& args, const CallInfo& info) {
  // Looked up without making a string; the key is built only the first time a message is sent.
  auto at = messageSearches_.find(method);
  if (at == messageSearches_.end()) at = messageSearches_.emplace(std::string(method), MessageSearch{}).first;
  MessageSearch& search = at->second;
  // Every component of a type answers alike, so each type is asked once, not each of a map's components.
  for (; search.scanned < all_.size(); ++search.scanned) {
    const Entry& e = all_[search.scanned];
    auto [it, fresh] = search.answers.try_emplace(&e.c->type(), false);
    if (fresh) it->second = e.c->type().Answers(method);
    if (it->second) search.found.push_back(e);
  }
  // Copied as handles because a delivery may create or destroy components: new ones do not get
  // this message, and those destroyed on the way are passed over.
  std::vector<Ref<Behaviour>> receivers;
  receivers.reserve(search.found.size());
  for (const Entry& e : search.found)
    if (!e.c->destroyed_) receivers.emplace_back(e.c);
  int delivered = 0;
  for (auto& r : receivers) {
    if (!r) continue;
    try {
      if (r->type().Deliver(*r, method, args, info)) ++delivered;
    } catch (const std::exception& e) {
      log_.Error(std::string(method) + " on '" + r->name() + "': " + e.what());
    }
  }
  return delivered;
}

}  // namespace platform
