#pragma once
// Part of the blast a shot makes on a fuel drum: the drum it was made on is spent, so it leaves its wreck in
// its place (thrown by the blast like the drum was) and cannot blow a second time.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class DrumBurst : public platform::Behaviour {
 public:
  platform::Ref<platform::Template> wreck;  // left where the drum stood; none leaves nothing
  std::string drumTag = "Explosive";        // the drums it spends
  float reach = 0.2f;                       // from the struck point, so only the drum that was hit goes

  static void Describe(platform::TypeInfo<DrumBurst>& t);
  void Start() override;
};

}  // namespace game
