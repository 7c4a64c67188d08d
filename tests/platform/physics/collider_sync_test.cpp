/*
 * Plays one random sequence of scene edits, queries and physics steps in two separate worlds and
 * checks that both write the same log. One world is told to sync its transforms before each step
 * and scene query; the other is never told. The random numbers picked never depend on a physics
 * result, so both runs make the same moves, and the first differing log entry points at stale
 * collider data. Hooks on the objects write into the same log as the queries, so the order of
 * events is compared along with their values.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/random.h"
#include "platform/test_world.h"

namespace platform {
namespace {

// Exact, so that the two runs compared below must agree to the last bit.
std::string Hex(vec3 v) {
  char text[96];
  // %a loses nothing: 0.1f prints as 0x1.99999ap-4, and even -0 differs from 0. A float takes
  // about 16 characters this way, so three with their spaces fit well inside 96.
  std::snprintf(text, sizeof text, "%a %a %a", v.x, v.y, v.z);
  return text;
}

std::string Hex(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", f);
  return text;
}

std::string Name(const Ref<Collider>& c) { return c ? c->name() : std::string("-"); }

// Writes down the trigger and collision hooks its object receives.
class HookLog : public Behaviour {
 public:
  // Must be set before the first hook arrives, since the hooks use it unchecked. Build does so
  // right after adding the component.
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back(name() + " enters " + other.name()); }
  void OnTriggerExit(Collider& other) override { log->push_back(name() + " leaves " + other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    log->push_back(name() + " meets " + Name(c.collider) + " at " + Hex(c.contact.point));
  }
};

// A seeded run through one world: colliders moved, turned, scaled, re-parented, re-layered, re-shaped and
// switched off between and inside frames, bodies pushed, teleported and put to sleep, queries and steps, with
// everything read back written down. The plain run syncs the whole scene at the start of every frame and before
// every query; the other leaves the syncing to the physics world.
class SyncRun : public Behaviour {
 public:
  // Call before Play, because Build already draws from the generator when it places the objects.
  void Set(uint64_t seed, bool plain) {
    rng_.Seed(seed);
    plain_ = plain;
  }

  // Returns the log of the whole run. Act also runs from FixedUpdate and Update, so edits and
  // queries land both before a step and in the middle of one.
  std::vector<std::string> Play(TestWorld& world, int frames) {
    Build(world);
    for (int f = 0; f < frames; ++f) {
      Act();
      if (plain_) physics().SyncTransforms();
      world.Step(1.0f / 60);
      // Bodies are read back every frame, so a ball that drifts is caught even when no query
      // happens to touch it.
      for (auto& ball : balls_)
        log_.push_back("ball " + Hex(ball->transform().position()) + (ball->IsSleeping() ? " asleep" : ""));
    }
    return log_;
  }

  void FixedUpdate() override { Act(); }
  void Update() override { Act(); }

 private:
  PhysicsWorld& physics() { return world().system<PhysicsWorld>(); }

  // The braces fix the order of the draws as x, y, z.
  vec3 Somewhere() { return {rng_.Range(-5.0f, 5.0f), rng_.Range(0.0f, 3.0f), rng_.Range(-5.0f, 5.0f)}; }
  vec3 Direction() { return rng_.OnUnitSphere(); }

  // Draws sizes, places and turns from the generator and creates everything in a fixed order, so
  // two runs with one seed start from equal scenes.
  void Build(TestWorld& world) {
    GameObject& ground = world.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = vec3(100, 1, 100);
    for (int i = 0; i < 10; ++i) {
      GameObject& o = world.CreateObject("mover" + std::to_string(i));
      o.transform().SetPosition(Somewhere());
      o.transform().SetRotation(math::Euler(rng_.Range(-180.0f, 180.0f) * Direction()));
      Collider* c = nullptr;
      switch (i % 3) {
        case 0: {
          auto& box = o.AddComponent<BoxCollider>();
          box.size = vec3(rng_.Range(0.3f, 2.0f), rng_.Range(0.3f, 2.0f), rng_.Range(0.3f, 2.0f));
          box.center = 0.3f * Direction();
          c = &box;
          break;
        }
        case 1:
          c = &o.AddComponent<SphereCollider>();
          break;
        default: {
          auto& capsule = o.AddComponent<CapsuleCollider>();
          // The integer Range leaves out its upper end, as its use for indexes below shows, so
          // this gives 0, 1 or 2.
          capsule.direction = rng_.Range(0, 3);
          c = &capsule;
        }
      }
      // Movers 3 (a box) and 7 (a sphere) start as triggers.
      c->isTrigger = i % 4 == 3;
      // Movers 1, 4 and 7, the spheres, get kinematic bodies; the boxes and capsules have a
      // collider and no body.
      if (i % 3 == 1) o.AddComponent<Rigidbody>().isKinematic = true;
      o.AddComponent<HookLog>().log = &log_;
      movers_.push_back(&o);
      colliders_.push_back(c);
    }
    // Each falling ball has a ground of its own, far beyond where the movers can go, so that the order in which
    // the two runs meet pairs cannot reorder a ball's contacts.
    for (int i = 0; i < 2; ++i) {
      GameObject& floor = world.CreateObject("floor" + std::to_string(i));
      // The floor is 1 thick and centred at -0.5, so its top lies at y = 0.
      floor.transform().SetPosition({1000.0f * (i + 1), -0.5f, 0});
      floor.AddComponent<BoxCollider>().size = vec3(20, 1, 20);
      GameObject& o = world.CreateObject("ball" + std::to_string(i));
      o.transform().SetPosition({1000.0f * (i + 1), 2, 0});
      o.AddComponent<SphereCollider>();
      o.AddComponent<HookLog>().log = &log_;
      balls_.push_back(&o.AddComponent<Rigidbody>());
    }
  }

  // Does one to four random operations.
  void Act() {
    for (int n = rng_.Range(1, 5); n > 0; --n) {
      int what = rng_.Range(0, 15);
      // The operation is drawn before the sync and the sync draws nothing, so the plain run stays
      // in step with the other run's random stream.
      if (plain_ && what >= kFirstQuery && what <= kLastQuery) physics().SyncTransforms();
      Do(what);
    }
  }

  // The scene queries; a collider's own bounds (12) sync that collider alone.
  static constexpr int kFirstQuery = 8, kLastQuery = 11;

  // Picks a mover, a collider and a ball independently, even if the operation uses only one of
  // them. Both runs therefore use up the same draws.
  void Do(int what) {
    GameObject& o = *movers_[static_cast<size_t>(rng_.Range(0, static_cast<int>(movers_.size())))];
    Collider& c = *colliders_[static_cast<size_t>(rng_.Range(0, static_cast<int>(colliders_.size())))];
    Rigidbody& ball = *balls_[static_cast<size_t>(rng_.Range(0, static_cast<int>(balls_.size())))];
    switch (what) {
      case 0: return o.transform().SetPosition(Somewhere());
      case 1: return o.transform().Translate(0.05f * Direction());
      case 2: return o.transform().Rotate(rng_.Range(-40.0f, 40.0f) * Direction());
      case 3: return o.transform().SetLocalScale(vec3(rng_.Range(0.5f, 1.5f), rng_.Range(0.5f, 1.5f), 1));
      case 4: {
        // The parent may turn out to be the object itself or one already below it; SetParent is
        // handed the pick as it is. Three times in ten the object is detached instead.
        GameObject& parent = *movers_[static_cast<size_t>(rng_.Range(0, static_cast<int>(movers_.size())))];
        bool stays = rng_.Value() < 0.5f;
        return o.transform().SetParent(rng_.Value() < 0.3f ? nullptr : &parent.transform(), stays);
      }
      // Layer 0 half of the time, and the ignored layer or layer 8 a quarter each.
      case 5: return o.SetLayer(rng_.Value() < 0.5f ? 0 : (rng_.Value() < 0.5f ? kIgnoreRaycastLayer : 8));
      case 6: {
        bool on = rng_.Value() < 0.7f;
        return c.SetEnabled(on);
      }
      case 7:
        // Boxes change size; spheres and capsules flip between solid and trigger instead.
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->size = vec3(rng_.Range(0.3f, 2.0f), 1, rng_.Range(0.3f, 2.0f));
        else c.isTrigger = !c.isTrigger;
        return;
      case 8: {
        // Shifted back by 3, the start has x between -8 and 2, so more rays begin outside the
        // crowd of movers.
        vec3 from = Somewhere() - 3.0f * vec3(1, 0, 0), along = Direction();
        auto hit = physics().Raycast(from, along, 15, kDefaultQueryMask, TriggerQuery::Collide);
        return Log("ray", hit ? Name(hit->collider) + " " + Hex(hit->point) + " " + Hex(hit->normal) : "-");
      }
      case 9: {
        std::string all;
        // Hits are written in the order returned, so the two runs must agree on that order too.
        for (const RaycastHit& h : physics().RaycastAll(Somewhere(), Direction(), 12))
          all += Name(h.collider) + " " + Hex(h.distance) + ";";
        return Log("all", all);
      }
      case 10: {
        std::string all;
        vec3 at = Somewhere();
        for (const Ref<Collider>& hit : physics().OverlapSphere(at, rng_.Range(0.2f, 2.0f), kAllLayers)) all += Name(hit) + ";";
        return Log("overlap", all);
      }
      case 11: {
        vec3 from = Somewhere(), along = Direction();
        auto hit = physics().SphereCast(from, 0.3f, along, 10);
        return Log("sweep", hit ? Name(hit->collider) + " " + Hex(hit->distance) : "-");
      }
      case 12: {
        Bounds b = c.bounds();
        return Log("bounds " + c.name(), Hex(b.min) + " " + Hex(b.max));
      }
      case 13: {
        // A point off the ball's position, so that spin shows in the result as well as straight
        // motion.
        vec3 p = ball.transform().position() + vec3(0.2f, 0.1f, 0);
        return Log("ball", (ball.IsSleeping() ? "asleep " : "awake ") + Hex(ball.velocity()) + " " +
                               Hex(ball.GetPointVelocity(p)));
      }
      default:
        switch (rng_.Range(0, 3)) {
          case 0: return ball.Sleep();
          case 1: {
            vec3 at = ball.transform().position();
            // Keeps x, so the ball stays by its own floor; z within 2 is well inside the floor's
            // reach of 10.
            return ball.transform().SetPosition({at.x, rng_.Range(0.5f, 2.0f), rng_.Range(-2.0f, 2.0f)});
          }
          // Pushing 0.3 to the side also spins the ball: (0.3, 0, 0) x (0, 5, 1) gives a torque of
          // (0, -0.3, 1.5).
          default: return ball.AddForceAtPosition(vec3(0, 5, 1), ball.transform().position() + vec3(0.3f, 0, 0));
        }
    }
  }

  void Log(const std::string& what, const std::string& result) { log_.push_back(what + ": " + result); }

  Random rng_;
  bool plain_ = false;
  std::vector<GameObject*> movers_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> balls_;
  // Every HookLog holds a pointer to this vector, so it must stay in place while the world runs.
  std::vector<std::string> log_;
};

// Each run gets a fresh world, and the log is returned by value because the component holding it
// goes away with that world.
std::vector<std::string> Play(uint64_t seed, bool plain) {
  TestWorld world;
  world.MakeCurrent();
  auto& run = world.CreateObject("run").AddComponent<SyncRun>();
  run.Set(seed, plain);
  return run.Play(world, 90);
}

TEST(ColliderSync, EveryQueryStepAndBodyReadMatchesASceneSyncedBeforeEverything) {
  for (uint64_t seed : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}) {
    std::vector<std::string> plain = Play(seed, true), lazy = Play(seed, false);
    // The two balls alone write 90 x 2 = 180 lines, so passing 250 shows that queries and hooks
    // were logged as well.
    ASSERT_GT(plain.size(), 250u);
    size_t i = 0;
    while (i < plain.size() && i < lazy.size() && plain[i] == lazy[i]) ++i;
    // Stops at the first difference, as later ones may only follow from it. The second log may
    // have ended early, hence the check before reading it.
    ASSERT_EQ(i, plain.size()) << "seed " << seed << ", line " << i << ": " << plain[std::min(i, plain.size() - 1)]
                               << " | " << (i < lazy.size() ? lazy[i] : std::string("(ended)"));
    // Once the whole plain log has matched, only extra lines at the end of the other can still
    // differ.
    EXPECT_EQ(plain.size(), lazy.size()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace platform
