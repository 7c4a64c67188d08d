#pragma once
// What the window shows in place of an ad, since nothing serves them here: a panel that says so, counts
// down the time the ad would take and can be closed, and a strip where the banner would be.

#include <functional>
#include <string>

#include "platform/ref.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace platform::ui {
class Text;
}

namespace platform::ads {

class PlaceholderPanel {
 public:
  // Opens the panel over everything; `closed` runs when the player closes it.
  void Open(World& world, const std::string& what, std::function<void()> closed);
  void Close(World& world);
  bool open() const { return static_cast<bool>(panel_); }
  void ShowSecondsLeft(int seconds);

 private:
  Ref<GameObject> panel_;
  Ref<ui::Text> countdown_;
};

class PlaceholderBanner {
 public:
  void Show(World& world, bool shown);

 private:
  Ref<GameObject> strip_;
};

}  // namespace platform::ads
