#pragma once
// The line a list shows while it has no rows, saying why: its text on the same object, shown only then.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class EmptyListNotice : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> list;  // the rows' container
  std::string whyEmpty;                     // for a signed-in player
  std::string whyEmptyForGuests;            // for a guest; the first when not set

  static void Describe(platform::TypeInfo<EmptyListNotice>& t);
  void Awake() override { text_ = GetComponent<platform::ui::Text>(); }
  void LateUpdate() override;

 private:
  platform::Ref<platform::ui::Text> text_;
};

}  // namespace game
