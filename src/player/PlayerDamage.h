#pragma once
// The health of every copy of a player character in a room. Whoever decides that a player was hurt sends the
// damage to every client, and every copy applies it, so that the death, the ragdoll and the credit are seen
// everywhere: the victim's own client counts the death, the killer's client the kill. The owner's copy draws
// the blood overlay and the health; every copy draws the hit marker of the hits this client dealt.

#include <optional>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/gui_style.h"
#include "platform/world_local.h"

namespace platform {
class Camera;
class Collider;
namespace net {
class NetworkView;
}
}  // namespace platform

namespace game {

class RoomMultiplayerMenu;

class PlayerDamage : public platform::Behaviour {
 public:
  // A body part and the bonus added to every hit on it.
  struct HitBoxes {
    platform::Ref<platform::Collider> box;
    float damage = 0;
    HitBoxes() = default;
    HitBoxes(platform::Ref<platform::Collider> box, float damage) : box(std::move(box)), damage(damage) {}
    static void Describe(platform::TypeInfo<HitBoxes>& t);
  };

  // The local player's own copy.
  static inline platform::WorldLocal<platform::Ref<PlayerDamage>> instance;

  platform::gui::GUISkin guiSKin;
  float hp = 100;
  platform::Ref<platform::Template> ragdoll;
  platform::Ref<platform::Texture> bloodyScreen;
  platform::Ref<platform::Texture> hitMarkTexture;
  std::vector<HitBoxes> hitBoxes;
  float currentHp = 100;  // hp, on creation
  std::optional<platform::quat> camRot;  // the camera shake's target, once a shake has set it
  platform::quat camDefaultRotation{1, 0, 0, 0};
  float fadeValueC = 0;  // the owner's hit marker, for its hits on bots
  float fadeValue = 0;   // a replica's hit marker, for this client's hits on that player
  float fadeValueB = 0;  // the blood overlay
  bool disableDamage = false;  // this copy sends no player damage
  bool weKilled = false;
  platform::Ref<RoomMultiplayerMenu> rmm;
  platform::Ref<platform::GameObject> networkObject;  // the kill feed's object

  static void Describe(platform::TypeInfo<PlayerDamage>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Damage dealt by the local player (or by damager), spread to every copy.
  void TotalDamage(float damage);
  void TotalDamage(float damage, platform::PlayerId damager);
  // Damage by a bot, spread to every copy.
  void ICEDoDamage(float damage);
  virtual void ApplyFallDamage(float damage);
  // Reached by the match manager's message "SwapTeams".
  void SwapTeams();

  // The remote calls, on every copy.
  void DoDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info);
  void AiDoDamage(float damage, const platform::CallInfo& info);
  void DoSwapTeams(const platform::CallInfo& info);

 private:
  bool IsMine() const;
  bool IsSpawnProtected() const;
  // The player's health, or the vehicle's while the player drives one.
  float ShownHealth() const;
  platform::GameObject& Character() const;
  platform::Ref<platform::Camera> OwnCamera() const;
  bool FromOwner(const platform::CallInfo& info) const;
  void Shake();
  platform::Routine CameraShake();
  // The body left in the character's place, which is hidden with it when it died.
  platform::GameObject* SpawnRagdoll(bool hideBody);
  void CountOwnDeath(platform::GameObject* body);
  void CreditKill();
  platform::Routine Removal(float delay);

  platform::Ref<platform::net::NetworkView> view_;
};

}  // namespace game
