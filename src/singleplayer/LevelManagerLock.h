#pragma once
// The lock of a level-select page: the buttons up to the number of levels passed can be pressed, the rest
// are greyed out. The number is read from a plain preference entry that this game itself never writes.

#include <array>

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"

namespace game {

class LevelManagerLock : public platform::Behaviour {
 public:
  static constexpr int kLevels = 80;

  platform::Ref<platform::ui::Button> L1, L2, L3, L4, L5, L6, L7, L8, L9, L10;
  platform::Ref<platform::ui::Button> L11, L12, L13, L14, L15, L16, L17, L18, L19, L20;
  platform::Ref<platform::ui::Button> L21, L22, L23, L24, L25, L26, L27, L28, L29, L30;
  platform::Ref<platform::ui::Button> L31, L32, L33, L34, L35, L36, L37, L38, L39, L40;
  platform::Ref<platform::ui::Button> L41, L42, L43, L44, L45, L46, L47, L48, L49, L50;
  platform::Ref<platform::ui::Button> L51, L52, L53, L54, L55, L56, L57, L58, L59, L60;
  platform::Ref<platform::ui::Button> L61, L62, L63, L64, L65, L66, L67, L68, L69, L70;
  platform::Ref<platform::ui::Button> L71, L72, L73, L74, L75, L76, L77, L78, L79, L80;
  int levelPassed = 0;

  static void Describe(platform::TypeInfo<LevelManagerLock>& t);
  void Start() override;

  // The buttons in level order, L1 first.
  static const std::array<platform::Ref<platform::ui::Button> LevelManagerLock::*, kLevels>& Buttons();
};

}  // namespace game
