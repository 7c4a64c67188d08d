// The world's passes driven by hooks that, at random moments, switch on and off, destroy and make other
// components and objects (earlier and later ones, and themselves): each seed's whole run of hook calls, frame
// by frame, must stay the one this world has always made.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/test_world.h"

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;
using platform::WorldLocal;

// Named, so that these kinds register under names no other test uses.
namespace pass_order {

class Actor;

// What a run shares: its random source and the fingerprint of every call made.
struct Script {
  explicit Script(uint32_t seed) : rng(seed) {}
  std::mt19937 rng;
  std::vector<Ref<Actor>> actors;  // every actor woken, in that order
  std::vector<Ref<GameObject>> objects;  // every object made by the run
  int nextId = 1;
  int live = 0;
  uint64_t fingerprint = 1469598103934665603ull;
  size_t calls = 0;

  uint32_t Roll(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
  template <class T>
  Ref<T> Pick(const std::vector<Ref<T>>& from) {
    return from.empty() ? nullptr : from[Roll(static_cast<uint32_t>(from.size()))];
  }
  void Note(int id, char hook) {
    ++calls;
    for (uint64_t v : {static_cast<uint64_t>(id), static_cast<uint64_t>(hook)}) {
      fingerprint ^= v;
      fingerprint *= 1099511628211ull;
    }
  }
};

WorldLocal<Script*> script;

class Actor : public platform::Behaviour {
 public:
  void Awake() override {
    Script& s = *script.get();
    id = s.nextId++;
    ++s.live;
    s.actors.emplace_back(this);
    s.Note(id, 'A');
  }
  void OnEnable() override { script.get()->Note(id, 'E'); }
  void Start() override { Pass('S'); }
  void OnDisable() override { script.get()->Note(id, 'D'); }
  void OnDestroy() override {
    --script.get()->live;
    script.get()->Note(id, 'X');
  }

 // One random deed: switching, destroying or making components and objects, or a search.
  void Act(Script& s);

 protected:
  void Pass(char hook);

 private:
  void Populate(Script& s, GameObject& o);

  int id = 0;
};

// Kinds with different passes, so that each pass's list holds its own mix.
class Mover : public Actor {
 public:
  void FixedUpdate() override { Pass('F'); }
  void Update() override { Pass('U'); }
  void LateUpdate() override { Pass('L'); }
  void OnGUI() override { Pass('G'); }
};
class Ticker : public Actor {
 public:
  void Update() override { Pass('U'); }
};
class Settler : public Actor {
 public:
  void FixedUpdate() override { Pass('F'); }
  void LateUpdate() override { Pass('L'); }
};
class Sleeper : public Actor {};

void Actor::Pass(char hook) {
  Script& s = *script.get();
  s.Note(id, hook);
  if (s.Roll(10) == 0) Act(s);
}

void Actor::Populate(Script& s, GameObject& o) {
  for (uint32_t n = 1 + s.Roll(3); n > 0; --n) switch (s.Roll(4)) {
      case 0: o.AddComponent<Mover>(); break;
      case 1: o.AddComponent<Ticker>(); break;
      case 2: o.AddComponent<Settler>(); break;
      default: o.AddComponent<Sleeper>(); break;
    }
}

void Actor::Act(Script& s) {
  platform::World& w = world();
  const bool crowded = s.live > 400;
  switch (s.Roll(18)) {
    case 0:
    case 1:
      if (auto a = s.Pick(s.actors)) a->SetEnabled(!a->enabled());
      break;
    case 2: SetEnabled(false); break;
    case 3:
    case 4:
      if (auto a = s.Pick(s.actors)) a->SetEnabled(true);
      break;
    case 5:
      if (auto o = s.Pick(s.objects)) o->SetActive(!o->activeSelf());
      break;
    case 6:
    case 7:
      if (auto o = s.Pick(s.objects)) o->SetActive(true);
      break;
    case 8:
      if (auto a = s.Pick(s.actors)) w.Destroy(*a);
      break;
    case 9:
      if (auto o = s.Pick(s.objects)) w.Destroy(*o, s.Roll(2) ? 0.0f : 0.05f);
      break;
    case 10:
      if (s.Roll(2)) w.Destroy(*this);
      else w.Destroy(gameObject(), s.Roll(3) * 0.02f);
      break;
    case 11:
    case 12:
    case 13: {
      if (crowded) break;
      GameObject& o = w.CreateObject("made");
      s.objects.emplace_back(&o);
      if (s.Roll(3) == 0) o.SetActive(false);
      if (auto parent = s.Pick(s.objects); parent && parent.get() != &o) o.transform().SetParent(&parent->transform());
      Populate(s, o);
      break;
    }
    case 14:
      if (auto o = s.Pick(s.objects); o && !crowded) {
        if (s.Roll(2)) Populate(s, *o);
        else s.objects.emplace_back(&w.Instantiate(*o));
      }
      break;
    case 15:
      if (s.Roll(2) == 0) {
        SetEnabled(false);
        SetEnabled(true);
      } else if (auto a = s.Pick(s.actors)) {
        a->SetEnabled(false);
        a->SetEnabled(true);
      }
      break;
    default: {
      // What the type searches see, in their order, after every compaction so far.
      const bool inactive = s.Roll(2) == 0;
      s.Note(inactive ? -1 : -2, '?');
      for (const auto& a : w.FindObjectsOfType<Actor>(inactive)) s.Note(a->id, '=');
      break;
    }
  }
}

struct Trace {
  size_t calls;
  uint64_t fingerprint;
};

Trace Drive(uint32_t seed) {
  Script s(seed);  // outlives the world, whose teardown still runs destroy hooks
  TestWorld world;
  script = &s;
  // A few hundred components over nested objects, some of them switched off.
  for (int i = 0; i < 60; ++i) {
    GameObject& o = world.CreateObject("root");
    s.objects.emplace_back(&o);
    if (i % 3 != 0) {
      GameObject& child = world.CreateObject("child");
      child.transform().SetParent(&o.transform());
      s.objects.emplace_back(&child);
      o.AddComponent<Mover>();
      child.AddComponent<Ticker>();
      child.AddComponent<Settler>();
    }
    o.AddComponent<Settler>();
    o.AddComponent<Sleeper>();
    o.AddComponent<Mover>();
    if (i % 7 == 3) o.SetActive(false);
  }
  constexpr float kFrames[] = {1 / 60.f, 1 / 30.f, 1 / 120.f, 1 / 45.f};
  for (int frame = 0; frame < 80; ++frame) {
    s.Note(frame, '|');
    world.Step(kFrames[s.Roll(4)]);
    // Between frames too, where what is destroyed goes at once.
    for (int i = 0; i < 3; ++i)
      if (auto a = s.Pick(s.actors)) a->Act(s);
  }
  return {s.calls, s.fingerprint};
}

TEST(PassOrder, EveryCallOfRandomlyRewiredWorldsStaysInPlace) {
  // Recorded from the world that walked every component of a pass and asked each whether it runs.
  const struct {
    uint32_t seed;
    Trace expected;
  } cases[] = {
      {1, {143725, 0x8097961d073e002full}},
      {2, {107893, 0xf7719ea8e1a461efull}},
      {3, {105632, 0x331bb0cc2f2d4bbeull}},
      {4, {98297, 0x1c835d266518388full}},
      {5, {107181, 0x07db3948a9be525dull}},
      {6, {89445, 0x299dda98b657c666ull}},
      {7, {124190, 0xe08dee14295680c8ull}},
      {8, {166001, 0x20a6348c4ae76742ull}},
      {9, {161667, 0xd197d922a1ef6974ull}},
      {10, {176723, 0xb1c3dd4686120730ull}},
      {11, {121810, 0x0dbfda21d79c1373ull}},
      {12, {114705, 0x7b5b13d21a03c069ull}},
      {13, {156130, 0x196a3bb0de7b5024ull}},
      {14, {103706, 0xb007a0dd001f756eull}},
      {15, {77440, 0xa18e6cf0c1aa34f4ull}},
      {16, {166367, 0x47e40171bd9a69c8ull}},
      {17, {142166, 0xfad6c57a39eed95eull}},
      {18, {127365, 0xc6f1b24b15880790ull}},
      {19, {142709, 0x0f6eaecc1ecbd8cdull}},
      {20, {84597, 0x4614e4143eaa996bull}},
      {21, {134353, 0x1ed33a6604110cb4ull}},
      {22, {86328, 0x641e165ef7a38a9bull}},
      {23, {76933, 0xc86657732c5cec03ull}},
      {24, {135639, 0x27dc5ed4a30fa956ull}},
  };
  for (const auto& c : cases) {
    Trace got = Drive(c.seed);
    EXPECT_EQ(got.calls, c.expected.calls) << "seed " << c.seed;
    EXPECT_EQ(got.fingerprint, c.expected.fingerprint) << "seed " << c.seed;
  }
}

}  // namespace pass_order
