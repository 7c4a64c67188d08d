#include "platform/ads/placeholder.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/world.h"

namespace platform::ads {

namespace {

// Above every canvas of the game.
constexpr int kOverEverything = 10000;

GameObject& Child(World& world, GameObject& parent, const std::string& name, vec2 anchorMin, vec2 anchorMax,
                  vec2 position, vec2 size) {
  auto& child = world.CreateObject(name);
  child.transform().SetParent(&parent.transform());
  auto& rect = child.AddComponent<ui::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return child;
}

ui::Text& Label(GameObject& object, const std::string& text, int size) {
  auto& label = object.AddComponent<ui::Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = ui::TextAnchor::MiddleCenter;
  // A label lies over the thing it names, so it must let clicks through: otherwise "Close" would
  // catch the click meant for its button.
  label.raycastTarget = false;
  return label;
}

GameObject& Layer(World& world, const std::string& name) {
  auto& root = world.CreateObject(name);
  world.DontDestroyOnLoad(root);
  root.AddComponent<ui::Canvas>().sortingOrder = kOverEverything;
  return root;
}

}  // namespace

void PlaceholderPanel::Open(World& world, const std::string& what, std::function<void()> closed) {
  // Opening again replaces the panel, so no older one is left without a reference to destroy it
  // by.
  Close(world);
  auto& root = Layer(world, "Ad Placeholder");
  // Full screen, so nothing under it takes a click while the "ad" runs.
  root.AddComponent<ui::Image>().color = {0.05f, 0.05f, 0.07f, 0.96f};
  const vec2 middle{0.5f, 0.5f};
  Label(Child(world, root, "Ad Placeholder Title", middle, middle, {0, 90}, {900, 50}), "Advertisement placeholder", 34);
  Label(Child(world, root, "Ad Placeholder Note", middle, middle, {0, 40}, {900, 40}),
        what + ": no ads are served in this build.", 20);
  countdown_ = Label(Child(world, root, "Ad Placeholder Countdown", middle, middle, {0, -10}, {900, 40}), "", 20);
  auto& close = Child(world, root, "Ad Placeholder Close", middle, middle, {0, -80}, {200, 48});
  close.AddComponent<ui::Image>().color = {0.25f, 0.27f, 0.32f, 1};
  // The button only runs the callback; taking the panel down is up to the caller. The callback
  // must not be empty, since calling an empty std::function throws.
  close.AddComponent<ui::Button>().onClick.AddListener([closed = std::move(closed)](const Args&) { closed(); });
  Label(Child(world, close, "Ad Placeholder Close Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Close", 22);
  panel_ = root;
}

void PlaceholderPanel::Close(World& world) {
  if (panel_) world.Destroy(*panel_);
  panel_ = nullptr;
}

void PlaceholderPanel::ShowSecondsLeft(int seconds) {
  if (countdown_) countdown_->text = "Ends in " + std::to_string(seconds) + " s";
}

void PlaceholderBanner::Show(World& world, bool shown) {
  // Asking for the state it is already in does nothing, so repeated calls build no second strip.
  if (shown == static_cast<bool>(strip_)) return;
  if (!shown) {
    world.Destroy(*strip_);
    strip_ = nullptr;
    return;
  }
  auto& root = Layer(world, "Ad Banner Placeholder");
  // As wide as the screen at its bottom, where a smart banner goes.
  auto& strip = Child(world, root, "Ad Banner Strip", {0, 0}, {1, 0}, {0, 25}, {0, 50});
  strip.AddComponent<ui::Image>().color = {0.15f, 0.15f, 0.18f, 0.95f};
  Label(Child(world, strip, "Ad Banner Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Advertisement banner placeholder", 18);
  strip_ = root;
}

}  // namespace platform::ads
