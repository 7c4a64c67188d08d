/*
 * Tests animation playback by running one random script of calls in three places: on two real
 * characters and on PlainClocks, a small model of the clip clocks. Each frame makes the script's
 * calls, steps the world, advances the model by the world's own time step, and then compares
 * events, states and queries. Poses are compared only between the two characters, since the model
 * has no bones. Floats are compared exactly, so the model's arithmetic must keep the same order of
 * operations as the real one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation.h"
#include "platform/field_codec.h"  // the ear's messages
#include "platform/model.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform {
namespace {

// Writes down, in order, the messages the clips' events send.
class Ear : public Behaviour {
 public:
  std::vector<std::string> heard;
  static void Describe(TypeInfo<Ear>& t) { t.message("Step", &Ear::Step).message("Beat", &Ear::Beat); }
  void Step() { heard.emplace_back("Step"); }
  void Beat() { heard.emplace_back("Beat"); }
};
PLATFORM_COMPONENT(Ear);

struct Character {
  Animation* animation;
  Ear* ear;
  std::vector<Transform*> bones;  // by model node
};

Character Make(TestWorld& world, const Ref<Model>& model) {
  GameObject& o = world.CreateObject("Character");
  // Inactive while it is put together, so the model, clips and playAutomatically are set before
  // the object is switched on.
  o.SetActive(false);
  o.AddComponent<MeshRenderer>().model = model;
  Ear& ear = o.AddComponent<Ear>();
  Animation& a = o.AddComponent<Animation>();
  a.playAutomatically = false;
  // Events on a few of the model's clips, at its ends and inside it.
  for (size_t i = 0; i < model->clips.size(); i += 3) {
    const ModelClip& c = model->clips[i];
    // A 2 s clip gets Beat at 0, Step at 0.8 and Beat at 2. WrapMode::Default leaves the wrapping
    // to the Animation's own wrapMode, which the script changes too.
    a.clips.push_back({c.name, c.length, WrapMode::Default, {{0, "Beat"}, {c.length * 0.4f, "Step"}, {c.length, "Beat"}}});
  }
  o.SetActive(true);
  Character made{&a, &ear, {}};
  for (const ModelNode& n : model->nodes) made.bones.push_back(o.GetComponent<MeshRenderer>()->FindBone(n.name));
  return made;
}

// The clips' clocks by the plain rules, each call looking at every clip in turn.
struct PlainClocks {
  // fadeSpeed is the weight's change per second: above zero fades in, below zero fades out, zero
  // holds. A queued clock keeps its fade there until it starts.
  struct Clock {
    std::string name;
    float length = 1, speed = 1, time = 0, weight = 0, fadeSpeed = 0;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false, queued = false;
  };
  std::vector<Clock> clocks;
  WrapMode wrapMode = WrapMode::Default;

  Clock* Find(const std::string& name) {
    for (Clock& c : clocks)
      if (c.name == name) return &c;
    return nullptr;
  }
  // A clip's own mode wins. When both are Default, Advance treats the result like Once.
  WrapMode WrapOf(const Clock& c) const { return c.wrapMode == WrapMode::Default ? wrapMode : c.wrapMode; }
  bool OthersPlaying(const Clock& t) const {
    for (const Clock& c : clocks)
      if (&c != &t && c.layer == t.layer && c.enabled) return true;
    return false;
  }
  // With a fade the weight is left as it is, so a clip half faded out rises from there. A fade of
  // 0.1 s gives a fadeSpeed of 10.
  static void Start(Clock& c, float fade) {
    c.enabled = true;
    c.queued = false;
    c.time = 0;
    if (fade <= 0) {
      c.weight = 1;
      c.fadeSpeed = 0;
    } else {
      c.fadeSpeed = 1.0f / fade;
    }
  }
  // fadeSpeed, speed, layer and wrapMode stay. The old fadeSpeed has no effect, since Advance
  // skips a halted clock and starting or queueing sets it anew.
  static void Halt(Clock& c) {
    c.enabled = c.queued = false;
    c.weight = c.time = 0;
  }
  void Play(const std::string& name) {
    Clock* t = Find(name);
    if (!t) return;
    // Play clears the rest of the layer at once, waiting clips included; CrossFade only turns the
    // enabled ones down, so queued clips keep waiting. Other layers play on.
    for (Clock& c : clocks)
      if (&c != t && c.layer == t->layer) Halt(c);
    Start(*t, 0);
  }
  void CrossFade(const std::string& name, float fade) {
    Clock* t = Find(name);
    if (!t) return;
    if (fade <= 0) return Play(name);
    for (Clock& c : clocks)
      if (&c != t && c.layer == t->layer && c.enabled) c.fadeSpeed = -1.0f / fade;
    // Start sets the time to 0, so a clip that was already playing gets its time back and fades
    // without a jump.
    const bool was = t->enabled;
    const float keep = t->time;
    Start(*t, fade);
    if (was) t->time = keep;
  }
  void CrossFadeQueued(const std::string& name, float fade) {
    Clock* t = Find(name);
    if (!t) return;
    // The clip itself doesn't count as another: queueing one that plays alone on its layer becomes
    // a CrossFade at once, which restarts it only if the fade is 0.
    if (!OthersPlaying(*t)) return CrossFade(name, fade);
    t->queued = true;
    t->fadeSpeed = fade > 0 ? 1.0f / fade : 0;
  }
  void Advance(float dt) {
    for (Clock& c : clocks) {
      if (!c.enabled) continue;
      c.time += dt * c.speed;
      if (c.fadeSpeed != 0) {
        c.weight = std::clamp(c.weight + c.fadeSpeed * dt, 0.0f, 1.0f);
        if (c.weight <= 0 && c.fadeSpeed < 0) {
          c.enabled = false;
          c.time = c.fadeSpeed = 0;
          continue;
        }
        if (c.weight >= 1 && c.fadeSpeed > 0) c.fadeSpeed = 0;
      }
      const WrapMode wrap = WrapOf(c);
      // Looping clocks aren't folded back: a 1 s loop shows a time of 2.5 after 2.5 s at speed 1.
      if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) continue;
      // The end depends on the direction. A Once clip started at 0 with speed -1 is already past
      // its end after the first step and halts. A clip of no length never ends here.
      if (c.length <= 0 || (c.speed >= 0 ? c.time < c.length : c.time > 0)) continue;
      if (wrap == WrapMode::ClampForever) c.time = c.speed >= 0 ? c.length : 0;
      else Halt(c);
    }
    // Runs after every clock has moved, so a queued clip starts in the frame that frees its layer,
    // at time 0. If two wait on one layer, the first in the list starts and keeps the other
    // waiting.
    for (Clock& q : clocks)
      if (q.queued && !OthersPlaying(q)) Start(q, q.fadeSpeed > 0 ? 1.0f / q.fadeSpeed : 0);
  }
};

// Random scripts of clip calls run on two characters alike: one takes the plain path (every state looked up
// by name and every bone read each frame), the other only what the script does, its bones read now and then.
// Every frame both must have sent the same events and any bone read must hold the same pose, and the clip states
// must be those of the plain rules; the frame's queries must agree with a look at every state.
TEST(AnimationPlayback, RandomClipCallsGiveThePlainPathsStatesEventsAndPoses) {
  struct Case {
    const char* model;
    unsigned seed;
  };
  const Case cases[] = {
      {"resources/Models/Characters/Soldier", 1},  {"resources/Models/Characters/Soldier", 2},
      {"resources/Models/Characters/Mercenary", 3}, {"resources/Models/Characters/Zombie", 4},
      {"resources/Models/Characters/ZombieRunner", 5}, {"resources/Models/Characters/Zombie", 6},
  };
  constexpr int kFrames = 400;
  for (const Case& c : cases) {
    TestWorld world;
    world.MakeCurrent();
    Ref<Model> model = world.resources().LoadContent<Model>(c.model);
    ASSERT_TRUE(model) << c.model;
    Character plain = Make(world, model);
    Character fast = Make(world, model);
    std::vector<std::string> names;
    for (const ModelClip& clip : model->clips) names.push_back(clip.name);
    // A name with no clip: calls with it must change nothing, and State is expected to be null for
    // it.
    names.push_back("NoSuchClip");
    PlainClocks clocks;
    for (const ModelClip& clip : model->clips) clocks.clocks.push_back({clip.name, fast.animation->State(clip.name)->length});
    for (const std::string& name : names) plain.animation->State(name);

    std::mt19937 random(c.seed);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(random) < p; };
    const float fades[] = {0, 0.1f, 0.3f, 0.75f};
    const float speeds[] = {1, 0.5f, 2, -1, 0};
    const WrapMode wraps[] = {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever};
    const float timeScales[] = {1, 1, 0.5f, 3, 0};
    // One call of the script on one character.
    // The same call by the plain rules.
    auto plainCall = [&](int what, const std::string& name, size_t value, float amount) {
      PlainClocks::Clock* c = clocks.Find(name);
      switch (what) {
        case 0: clocks.Play(name); break;
        case 1: clocks.CrossFade(name, fades[value % 4]); break;
        case 2: clocks.CrossFadeQueued(name, fades[value % 4]); break;
        case 3: clocks.CrossFadeQueued(name, 0); break;
        case 4: if (c) PlainClocks::Halt(*c); break;
        case 5: for (PlainClocks::Clock& each : clocks.clocks) PlainClocks::Halt(each); break;
        case 6: if (c) c->time = 0; break;
        case 7: if (c) c->speed = speeds[value % 5]; break;
        case 8: if (c) c->time = amount; break;
        case 9: if (c) c->layer = static_cast<int>(value % 3); break;
        case 10: if (c) c->wrapMode = wraps[value % 5]; break;
        case 11: if (c) c->time = amount * c->length; break;
        case 12: clocks.wrapMode = wraps[value % 5]; break;
        case 13: if (c) c->weight = amount; break;
      }
    };
    auto call = [&](Character& character, int what, const std::string& name, size_t value, float amount) {
      Animation& a = *character.animation;
      switch (what) {
        case 0: a.Play(name); break;
        case 1: a.CrossFade(name, fades[value % 4]); break;
        case 2: a.CrossFadeQueued(name, fades[value % 4]); break;
        case 3: a.PlayQueued(name); break;
        case 4: a.Stop(name); break;
        case 5: a.Stop(); break;
        case 6: a.Rewind(name); break;
        case 7: if (AnimationState* s = a.State(name)) s->speed = speeds[value % 5]; break;
        case 8: if (AnimationState* s = a.State(name)) s->time = amount; break;
        case 9: if (AnimationState* s = a.State(name)) s->layer = static_cast<int>(value % 3); break;
        case 10: if (AnimationState* s = a.State(name)) s->wrapMode = wraps[value % 5]; break;
        case 11: if (AnimationState* s = a.State(name)) s->SetNormalizedTime(amount); break;
        case 12: a.wrapMode = wraps[value % 5]; break;
        case 13: if (AnimationState* s = a.State(name)) s->weight = amount; break;
        case 14:
          if (AnimationState* s = a.State(name)) s->AddMixingTransform(*character.bones[value % character.bones.size()], value % 2 == 1);
          break;
      }
    };
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int calls = static_cast<int>(pick(4)); calls-- > 0;) {
        // Mostly starts and fades, as characters do.
        const int what = chance(0.6f) ? static_cast<int>(pick(4)) : static_cast<int>(pick(15));
        const std::string& name = names[pick(names.size())];
        // 60 divides by 2, 3, 4 and 5, so each remainder taken from it is equally likely.
        const size_t value = pick(60);
        const float amount = std::uniform_real_distribution<float>(-0.2f, 1.5f)(random);
        if (what == 13 && !chance(0.2f)) continue;  // weights set by hand are rare
        call(plain, what, name, value, amount);
        call(fast, what, name, value, amount);
        plainCall(what, name, value, amount);
      }
      if (chance(0.05f)) world.time().SetTimeScale(timeScales[pick(5)]);
      world.StepFrames(1);
      // The delta is read after the step, so it is the scaled one that frame used; a time scale of
      // 0 leaves the clocks still.
      clocks.Advance(world.time().deltaTime());

      const std::string at = std::string(c.model) + " seed " + std::to_string(c.seed) + " frame " + std::to_string(frame);
      for (Transform* b : plain.bones) b->localToWorldMatrix();
      // heard is never emptied, so this compares the whole history, not just this frame.
      ASSERT_EQ(fast.ear->heard, plain.ear->heard) << at;
      const AnimationState* heaviest = nullptr;
      bool anyPlaying = false;
      for (const std::string& name : names) {
        AnimationState* p = plain.animation->State(name);
        const AnimationState* f = std::as_const(*fast.animation).State(name);
        ASSERT_EQ(p == nullptr, f == nullptr) << at << " " << name;
        if (!p) continue;
        ASSERT_EQ(f->name, name) << at;
        const PlainClocks::Clock& r = *clocks.Find(name);
        ASSERT_EQ(bool(f->enabled), r.enabled) << at << " " << name;
        ASSERT_EQ(f->time, r.time) << at << " " << name;
        ASSERT_EQ(f->weight, r.weight) << at << " " << name;
        ASSERT_EQ(f->layer, r.layer) << at << " " << name;
        ASSERT_EQ(f->speed, r.speed) << at << " " << name;
        ASSERT_EQ(bool(p->enabled), r.enabled) << at << " " << name;
        ASSERT_EQ(p->time, r.time) << at << " " << name;
        ASSERT_EQ(p->weight, r.weight) << at << " " << name;
        // Strictly greater, so among equal weights the first in clip order wins, and current()
        // must break ties the same way.
        if (f->enabled && (!heaviest || f->weight > heaviest->weight)) heaviest = f;
        anyPlaying = anyPlaying || f->enabled;
      }
      ASSERT_EQ(fast.animation->current(), heaviest) << at;
      ASSERT_EQ(fast.animation->isPlaying(), anyPlaying) << at;
      // Now and then one bone is read, the moment something takes hold of it.
      if (chance(0.1f)) {
        const size_t n = pick(fast.bones.size());
        ASSERT_EQ(fast.bones[n]->localPosition(), plain.bones[n]->localPosition()) << at << " " << model->nodes[n].name;
        ASSERT_EQ(fast.bones[n]->localRotation(), plain.bones[n]->localRotation()) << at << " " << model->nodes[n].name;
        ASSERT_EQ(fast.bones[n]->localScale(), plain.bones[n]->localScale()) << at << " " << model->nodes[n].name;
      }
    }
    // Last bone first, the reverse of the plain character's order, so the pose must not depend on
    // the order of reading.
    for (size_t n = fast.bones.size(); n-- > 0;)
      EXPECT_EQ(fast.bones[n]->localToWorldMatrix(), plain.bones[n]->localToWorldMatrix()) << c.model << " " << model->nodes[n].name;
  }
}

}  // namespace
}  // namespace platform
