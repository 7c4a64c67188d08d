/*
 * Registers the canvas components and answers what a control needs to know from the canvases and
 * groups above it: whether it shows, how opaque it is, whether it takes input, its scale and its
 * click sound. The answers come from walking up the parents, starting at the object itself where
 * its own components count. Nothing is cached here, so each call sees the hierarchy as it stands.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace platform::ui {

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.field("sortingOrder", &Canvas::sortingOrder).field("clickSound", &Canvas::clickSound);
}
// The UI system steps pointers and layout once a canvas exists.
void Canvas::Awake() { world().system<UiSystem>().AddCanvas(*this); }
PLATFORM_COMPONENT(Canvas);

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
PLATFORM_COMPONENT(CanvasGroup);

namespace {
// The visitor returns false to end the walk early.
template <class F>
void ForSelfAndParents(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (!visit(t->gameObject())) return;
}
}  // namespace

bool IsRootCanvas(const GameObject& object) {
  if (!object.GetComponent<Canvas>()) return false;
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void CanvasScaler::Describe(TypeInfo<CanvasScaler>& t) {
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
}
PLATFORM_COMPONENT(CanvasScaler);

float CanvasScaler::scaleFactor() const {
  const Screen& screen = world().screen();
  // A size that is zero or negative on either side gives a scale of 1 and avoids a division by
  // zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
  // The smaller ratio lets the whole reference area fit: a 1920 by 1080 screen with a reference of
  // 960 by 720 gives 2 and 1.5, so 1.5.
  return std::min(static_cast<float>(screen.width) / referenceResolution.x,
                  static_cast<float>(screen.height) / referenceResolution.y);
}

float CanvasScaleOf(const GameObject& object) {
  auto root = RootCanvasOf(object);
  return root ? RootCanvasScale(root->gameObject()) : 1;
}

float RootCanvasScale(const GameObject& rootCanvas) {
  auto scaler = rootCanvas.GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->scaleFactor() : 1;
}

Ref<Canvas> RootCanvasOf(const GameObject& object) {
  Ref<Canvas> root;
  ForSelfAndParents(object, [&](const GameObject& o) {
    // Overwritten at each canvas on the way up, so the topmost one is left at the end.
    if (auto c = o.GetComponent<Canvas>()) root = c;
    return true;
  });
  return root;
}

bool IsShown(const GameObject& object) {
  if (!object.alive() || !object.activeInHierarchy()) return false;
  bool underCanvas = false;
  bool enabled = true;
  ForSelfAndParents(object, [&](const GameObject& o) {
    if (auto c = o.GetComponent<Canvas>()) {
      underCanvas = true;
      // One disabled canvas at any level hides all below it, and the walk stops there.
      enabled = enabled && c->enabled();
    }
    return enabled;
  });
  // An object under no canvas is never shown. The alpha comes last, as it takes a second walk.
  return underCanvas && enabled && GroupAlpha(object) > 0;
}

float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  ForSelfAndParents(object, [&](const GameObject& o) {
    for (auto& g : o.GetComponents<CanvasGroup>())
      if (g->enabled()) alpha *= g->alpha;
    return true;
  });
  return alpha;
}

bool GroupsInteractable(const GameObject& object) {
  bool yes = true;
  ForSelfAndParents(object, [&](const GameObject& o) {
    for (auto& g : o.GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) yes = false;
    return yes;
  });
  return yes;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool yes = true;
  ForSelfAndParents(object, [&](const GameObject& o) {
    for (auto& g : o.GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) yes = false;
    return yes;
  });
  return yes;
}

void PlayClickSound(const GameObject& control) {
  Ref<AudioClip> sound;
  ForSelfAndParents(control, [&](const GameObject& o) {
    for (auto& c : o.GetComponents<Canvas>())
      if (c->clickSound) sound = c->clickSound;
    // Stops at the nearest object whose canvas has a sound, so an inner canvas overrides an outer
    // one.
    return !sound;
  });
  if (!sound) return;
  World& world = control.world();
  Voice click;
  click.clip = sound;
  click.clipName = sound->name();
  click.startedAt = world.time().realtimeSinceStartup();
  // The end is worked out in advance from the clip's length: a clip of 0.2 begun at 12 ends at
  // 12.2.
  click.endsAt = click.startedAt + sound->length;
  world.system<AudioSystem>().Start(std::move(click));
}

}  // namespace platform::ui
