/*
 * Each frame picks the nearest tagged object, shows the arrow only if there is one, and turns it
 * that way. The target is kept between frames, so the search compares candidates with the current
 * holder, and one given through SetLookAtTarget stays until something tagged is nearer.
 */
#include "frontend/r_ArrowController.h"

#include "platform/field_codec.h"
#include "platform/scene.h"

PLATFORM_ENUM_NAMES(game::m_FollowMode, "Vertical", "Horizontal", "Both");

namespace game {

void r_ArrowController::Describe(platform::TypeInfo<r_ArrowController>& t) {
  t.field("m_Arrow", &r_ArrowController::m_Arrow)
      .field("m_Target", &r_ArrowController::m_Target)
      .field("tags", &r_ArrowController::tags)
      .field("m_FollowOption", &r_ArrowController::m_FollowOption);
}
PLATFORM_COMPONENT(r_ArrowController);

void r_ArrowController::Start() { SceneName = world().scenes().activeScene().name(); }

void r_ArrowController::Update() {
  FindNearestTarget();
  if (!m_Arrow) return;
  // An arrow with nothing to point at would mislead, so it shows only while it has a target.
  bool pointing = static_cast<bool>(m_Target);
  // SetActive is called only on a change, not every frame.
  if (m_Arrow->gameObject().activeSelf() != pointing) m_Arrow->gameObject().SetActive(pointing);
  if (pointing) TurnArrow();
}

// Only a strictly nearer object takes the target over.
void r_ArrowController::FindNearestTarget() {
  platform::vec3 here = transform().position();
  for (const auto& tag : tags) {
    if (tag.empty()) {
      world().log().Error("r_ArrowController: an empty tag in the list; the remaining tags wait for the next frame");
      // Targets found under earlier tags still count, as Update goes on to point the arrow.
      return;
    }
    for (const auto& candidate : world().FindGameObjectsWithTag(tag)) {
      if (!candidate) continue;
      auto& t = candidate->transform();
      // The holder's distance is measured anew each time, so a target that moves away can lose its
      // place. On a tie the holder stays.
      if (!m_Target || glm::distance(here, t.position()) < glm::distance(here, m_Target->position())) m_Target = &t;
    }
  }
}

void r_ArrowController::TurnArrow() {
  m_Arrow->LookAt(m_Target->position());
  // LookAt turns the arrow freely, then the unwanted angles are zeroed. From (20, 135, 0),
  // Horizontal keeps (0, 135, 0) and Vertical (20, 0, 0).
  platform::vec3 e = m_Arrow->eulerAngles();
  switch (m_FollowOption) {
    case m_FollowMode::Vertical: e = {e.x, 0, 0}; break;
    case m_FollowMode::Horizontal: e = {0, e.y, 0}; break;
    case m_FollowMode::Both: e = {e.x, e.y, 0}; break;
  }
  m_Arrow->SetEulerAngles(e);
}

}  // namespace game
