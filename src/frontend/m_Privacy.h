#pragma once
// Asks once whether ads may be personalised, and hands the answer to the ads mediation before it is set up.

#include "platform/behaviour.h"

namespace game {

class m_Privacy : public platform::Behaviour {
 public:
  // Plain keys, created as 1; 0 records the answer.
  static inline const char* const kAcceptedKey = "buttonStateTrue";
  static inline const char* const kDeclinedKey = "buttonStateFalse";

  platform::Ref<platform::GameObject> privacyPannel;

  static void Describe(platform::TypeInfo<m_Privacy>& t);
  void Awake() override;
  void Start() override;

  void consetnsTrue();
  void consetnsFalse();

 private:
  void Answered(bool consent);
};

}  // namespace game
