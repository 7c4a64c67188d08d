/*
 * Keeps a screen label over an object in the world. Each LateUpdate destroys the label if its
 * anchor is gone, and otherwise tests the anchor's collider against the camera's view and, if
 * asked, the line to the local player's head. The outcome goes to Show() or Hide(), which both
 * leave the label's own object active so that the next frame can test again.
 */
#include "frontend/FloatingImage.h"

#include <array>

#include "match/RoomMultiplayerMenu.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

// The six planes of the camera's view, pointing inwards, from its projection and view.
std::array<glm::vec4, 6> FrustumPlanes(const platform::Camera& camera) {
  glm::mat4 m = camera.projectionMatrix() * camera.viewMatrix();
  // glm stores matrices by column, so a row has to be gathered from the four columns.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // A point is in view when -w <= x <= w in clip space, and likewise for y and z. The left bound,
  // x + w >= 0, becomes row 3 plus row 0.
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Touches(const std::array<glm::vec4, 6>& planes, const platform::Bounds& b) {
  for (const auto& p : planes) {
    // The corner farthest along the plane's inward normal: for a normal of (1, 0, 0) its x is
    // max.x. If even this corner lies behind the plane, the whole box does.
    platform::vec3 farthest(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    // Only the sign matters, so the planes need no normalising.
    if (glm::dot(platform::vec3(p), farthest) + p.w < 0) return false;
  }
  // A box near a corner of the view can pass all six tests while still outside, so this errs
  // towards visible.
  return true;
}

}  // namespace

void FloatingImage::Describe(platform::TypeInfo<FloatingImage>& t) {
  t.field("anchorGo", &FloatingImage::anchorGo)
      .field("offset", &FloatingImage::offset)
      .field("DontShowWhenBlocked", &FloatingImage::DontShowWhenBlocked);
}
PLATFORM_COMPONENT(FloatingImage);

void FloatingImage::Start() {
  // Passing false to SetParent keeps the local placement instead of the world one; without a
  // canvas the label stays where it is.
  if (auto canvas = world().FindObjectOfType<platform::ui::Canvas>()) transform().SetParent(&canvas->transform(), false);
}

bool FloatingImage::CanBeSeenByCamera(const platform::GameObject& obj) {
  auto camera = platform::Camera::main(obj.world());
  auto collider = obj.GetComponent<platform::Collider>();
  // An anchor without a collider counts as unseen, so its label stays hidden.
  return camera && collider && Touches(FrustumPlanes(*camera), collider->bounds());
}

void FloatingImage::LateUpdate() {
  if (!anchorGo) {
    world().Destroy(gameObject());
    return;
  }
  platform::vec3 at = anchorGo->transform().position() + offset;
  // The view test comes first and spares the raycast for anchors off screen.
  if (!CanBeSeenByCamera(*anchorGo) || (DontShowWhenBlocked && !SeesLocalPlayer(at))) return Hide();
  Show(at);
}

// Without a local player in the match there is nobody to see the label.
bool FloatingImage::SeesLocalPlayer(platform::vec3 from) const {
  auto manager = RoomMultiplayerMenu::instance.get();
  auto player = manager ? manager->Player() : nullptr;
  if (!player) return false;
  auto controller = player->GetComponent<platform::CharacterController>();
  // Aims 0.2 below the top of the controller: a height of 1.8 gives a point 1.6 above the player's
  // position.
  platform::vec3 head = player->transform().position() + platform::vec3(0, (controller ? controller->height.get() : 0.0f) - 0.2f, 0);
  platform::vec3 toHead = head - from;
  // A zero vector cannot be normalised.
  if (glm::length(toHead) <= 0) return false;
  auto hit = world().system<platform::PhysicsWorld>().Raycast(from, glm::normalize(toHead));
  // The nearest hit decides: a wall in between is struck first, lacks the tag and hides the label.
  return hit && hit->root && hit->root->gameObject().CompareTag("Player");
}

void FloatingImage::Show(platform::vec3 at) {
  if (auto camera = platform::Camera::main(world()))
    if (auto rect = GetComponent<platform::ui::RectTransform>())
      rect->SetScreenPosition(platform::vec2(camera->WorldToScreenPoint(at)));
  SetShown(true);
}

void FloatingImage::Hide() { SetShown(false); }

void FloatingImage::SetShown(bool shown) {
  // Alpha hides the label's own graphics, because deactivating its object would stop LateUpdate
  // and it could never show itself again.
  if (auto group = GetComponent<platform::ui::CanvasGroup>()) group->alpha = shown ? 1.0f : 0.0f;
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i).gameObject().SetActive(shown);
}

}  // namespace game
