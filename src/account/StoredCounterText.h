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
  StoredCounterText(const char* key, const char* defaultPrefix) : prefix(defaultPrefix), key_(key) {}

 private:
  const char* key_;
};

class ShowXP : public StoredCounterText {
 public:
  ShowXP() : StoredCounterText("XP", "XP: ") {}
  static void Describe(platform::TypeInfo<ShowXP>& t);
};

class ShowLevel : public StoredCounterText {
 public:
  ShowLevel() : StoredCounterText("Level", "Level: ") {}
  static void Describe(platform::TypeInfo<ShowLevel>& t);
};

}  // namespace game
