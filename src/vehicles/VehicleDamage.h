#pragma once
// A vehicle's health. Damage travels to every client as a buffered call; at no health the vehicle kills and
// ejects its driver, tells its spawner and leaves the active-vehicle table, and its owner replaces it with a
// networked wreck. The owner also watches the battle perimeter: outside it for too long, the driver dies.
// The driver sees a flash when the vehicle is hit, the shooter a hit marker.

#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"
#include "platform/value.h"

namespace game {

class VehicleDamage : public platform::Behaviour {
 public:
  static constexpr const char* kPerimeter = "PERIMETER";  // the trigger volume around a map's battle area
  static constexpr const char* kOutOfPerimeter = "OUT OF BATTLE PERIMETER. GO BACK OR YOU WILL DIE.";

  float Health = 100;
  platform::Ref<platform::Template> VehicleDeadRagdoll;  // the wreck; under resources/, made over the network
  bool FinalDamageCalledAlready = false;
  platform::gui::GUISkin guiSKin;
  platform::Ref<platform::Texture> bloodyScreen;    // the driver's flash
  platform::Ref<platform::Texture> hitMarkTexture;  // the shooter's marker
  float fadeValue = 0;                              // the marker's alpha
  float fadeValueB = 0;                             // the flash's alpha
  float timeOutsidePerimeter = 0;
  bool InsidePerimeter = true;

  static void Describe(platform::TypeInfo<VehicleDamage>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnDestroy() override;

  // Damage that nobody is credited with, on every copy.
  void ApplyDamage(float damage);
  // Damage by a room player, on every copy; only the driver's client lowers the health.
  void ApplyDamage(float damage, platform::PlayerId damager);

  // The remote calls.
  void GetVehicleDamage(float damage, const platform::CallInfo& info);
  void GetVehicleDamageBy(float damage, platform::PlayerId damager, const platform::CallInfo& info);

 private:
  void Hurt(float damage, std::optional<platform::PlayerId> damager);
  void Wreck();
  void WatchPerimeter(float dt);
  bool Owned() const;
  bool Driven() const;
};

}  // namespace game
