#pragma once
// Fires the test bullet straight along +z from a point, as a weapon would: created from its template, then
// told whose shot it is.

#include <utility>

#include "platform/resources.h"
#include "platform/test_world.h"
#include "weapons/Bullet.h"

namespace game::testing {

struct Shot {
  bool doDamage = false;
  bool firedByAi = false;
  bool impactHoles = true;
  platform::Ref<platform::GameObject> shooter;

  // The firing client's own bullet.
  static Shot Own(platform::Ref<platform::GameObject> by = nullptr) {
    Shot s;
    s.doDamage = true;
    s.shooter = std::move(by);
    return s;
  }
  // A copy that repeats another client's shot.
  static Shot Replay() { return {}; }
  // A bot's or enemy's bullet, on any client.
  static Shot FromAi() {
    Shot s;
    s.firedByAi = true;
    return s;
  }
  Shot WithoutHoles() const {
    Shot s = *this;
    s.impactHoles = false;
    return s;
  }
};

inline platform::Ref<Bullet> Fire(platform::TestWorld& world, platform::vec3 from, const Shot& shot = Shot::Replay()) {
  world.MakeCurrent();
  auto bulletTemplate = world.resources().LoadContent<platform::Template>("tests/bullets/Bullet");
  if (!bulletTemplate) std::abort();
  auto bullet = world.Instantiate(*bulletTemplate, from, platform::kIdentity).GetComponent<Bullet>();
  bullet->doDamage = shot.doDamage;
  bullet->firedByAi = shot.firedByAi;
  bullet->impactHoles = shot.impactHoles;
  bullet->shooter = shot.shooter;
  return bullet;
}

}  // namespace game::testing
