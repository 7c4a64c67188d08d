#pragma once
// One-line counters that show a stored number between a prefix and a suffix:
// `ShowXP` the ad-reward "XP" counter, `ShowLevel` the stored level.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class StoredCounterText : public platform::Behaviour {
 public:
  std::string prefix;
  std::string sufix;
  platform::Ref<platform::ui::Text> txt;  // the own text, taken on creation

  void Awake() override { txt = GetComponent<platform::ui::Text>(); }
  void Update() override;

 protected:
  StoredCounterText(const char* key, const char* defaultPrefix, int absent)
      : prefix(defaultPrefix), key_(key), absent_(absent) {}

 private:
  const char* key_;
  int absent_;  // shown while nothing is stored
};

class ShowXP : public StoredCounterText {
 public:
  ShowXP() : StoredCounterText("XP", "XP: ", 0) {}
  static void Describe(platform::TypeInfo<ShowXP>& t);
};

class ShowLevel : public StoredCounterText {
 public:
  // Every account starts at level 1, before anything stores a level.
  ShowLevel() : StoredCounterText("Level", "Level: ", 1) {}
  static void Describe(platform::TypeInfo<ShowLevel>& t);
};

}  // namespace game
