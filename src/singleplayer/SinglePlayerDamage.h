#pragma once
// The offline health of the player, and of each drivable vehicle of a single-player map. Enemies' blows and
// bullets and zombie explosions hurt it; the player's own component shakes and settles the camera. It draws
// the blood overlay and the hit marker, writes the health line, heals a zombie player after a quiet spell,
// and loses the match at zero.

#include <optional>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui_style.h"

namespace game {

class SinglePlayerDamage : public platform::Behaviour {
 public:
  int hp = 100;
  platform::Ref<platform::ui::Text> hpText;  // the manager's health line, taken at start
  platform::gui::GUISkin guiSKin;
  std::optional<platform::quat> camRot;  // where the camera settles; unset until the first shake
  platform::quat camDefaultRotation = platform::kIdentity;
  float fadeValueB = 0;  // blood overlay
  float fadeValueC = 0;  // hit marker for the player's hits on enemies
  float fadeValue = 0;   // raised by the enemies' hits, drawn nowhere
  platform::Ref<platform::Template> ragdoll;  // the body or wreck left at death
  platform::Ref<platform::Texture> bloodyScreen;
  platform::Ref<platform::Texture> hitMarkTexture;
  double lastTimeTookDmg = 0;  // wall-clock seconds of the last hit of a zombie player
  int regenAfterSecondsIfZombie = 0;

  static void Describe(platform::TypeInfo<SinglePlayerDamage>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  void DoDamage(int dmg);

 private:
  bool ZombiePlayer() const;
  void Die();
  platform::Routine CamShake();
  void WriteHealthLine();

  bool playersOwn_ = false;  // on the player, not on a vehicle
  platform::RoutineHandle shake_;
};

}  // namespace game
