#pragma once
// Canvases hold the retained UI: a root canvas covers the screen, and root
// canvases draw in their sorting order (scene order among equals). Canvas
// groups fade and lock whole subtrees.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace platform::ui {

// Drawn while the component is enabled.
class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  // Heard, flat, when a control under the canvas takes a click.
  Ref<AudioClip> clickSound;

  static void Describe(TypeInfo<Canvas>& t);
  void Awake() override;
};

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Describe(TypeInfo<CanvasGroup>& t);
};

// Scales a root canvas with the screen: its layout is made for `referenceResolution` and drawn as large
// as the screen holds it whole, so every part stays inside any window; anchors then carry the parts
// anchored to an edge out to that edge.
class CanvasScaler : public Behaviour {
 public:
  vec2 referenceResolution{1280, 720};

  static void Describe(TypeInfo<CanvasScaler>& t);
  float scaleFactor() const;
};

// Screen pixels per layout unit under the root canvas above the object: 1 without a scaler.
float CanvasScaleOf(const GameObject& object);
// The scale a root canvas on that object gives everything under it.
float RootCanvasScale(const GameObject& rootCanvas);

// A canvas with no canvas above it.
bool IsRootCanvas(const GameObject& object);
Ref<Canvas> RootCanvasOf(const GameObject& object);

// Active, under canvases that are all enabled, and not faded out by its groups.
bool IsShown(const GameObject& object);
// The product of the alphas of the enabled groups on the object and above it.
float GroupAlpha(const GameObject& object);
bool GroupsInteractable(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);
// Plays the click sound of the nearest canvas above a control that has one.
void PlayClickSound(const GameObject& control);

}  // namespace platform::ui
