#include "weapons/FigureEightBob.h"

#include <cmath>
#include <numbers>

#include "platform/world.h"
#include "player/FPScontroller.h"

namespace game {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kReferenceStep = 0.02f;  // the physics step the speeds are tuned for
}  // namespace

void FigureEightBob::Awake() {
  midpoint = transform().localPosition();
  player = &transform().root().gameObject();
  motor = player->GetComponent<FPScontroller>();
}

void FigureEightBob::FixedUpdate() {
  if (!motor || Holds()) return;
  const auto& time = world().time();
  // Scaled on each use: written back, the speeds would grow or shrink with every step.
  float scale = time.timeScale() != 1 ? time.fixedDeltaTime() / kReferenceStep : 1;

  float t = timer;
  timer = t + bobbingSpeed;
  if (timer > kTwoPi) timer -= kTwoPi;

  platform::vec3 target{0};
  if (std::sin(2 * t) == 0)
    target = midpoint;
  else if (motor->grounded)
    target = {midpoint.x + std::sin(t) * BobbingAmount, midpoint.y + std::sin(2 * t) * BobbingAmount, 0};

  NextStep(*motor, {walkBobbingSpeed * scale, runBobbingSpeed * scale, idleBobbingSpeed * scale});

  float frameTime = time.unscaledDeltaTime() * time.timeScale();
  transform().SetLocalPosition(
      platform::math::Lerp(transform().localPosition(), target, platform::math::Clamp01(frameTime * smooth)));
}

}  // namespace game
