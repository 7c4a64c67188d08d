#pragma once
// What the vehicle packages ask of the game component that seats a vehicle's driver and carries it over the
// network. The packages find it on the vehicle's object and simulate only while the vehicle is driven and
// its network view is this client's; without hooks a vehicle is always driven, and without a view always
// this client's. The other calls let the game spread what one copy does to every copy; by default they
// act on this copy alone.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace platform {

class AudioSource;

namespace vehicles {

class CarWheel;

class VehicleHooks {
 public:
  virtual ~VehicleHooks() = default;

  virtual bool IsDriven() const = 0;

  // Creates, on `on`, the source of one of a car's sounds.
  virtual Ref<AudioSource> NewAudioSource(GameObject& on, const std::string& audioName, float minDistance,
                                          float maxDistance, float volume, Ref<AudioClip> clip, bool loop,
                                          bool playNow, bool destroyAfterFinished);
  // The owner's wheel slid: a skid mark for `wheel` on every copy.
  virtual void SendSkidMark(CarWheel& wheel, vec3 position, vec3 normal, float intensity, int lastIndex,
                            int groundIndex);
  // The owner's car struck something: the crash sound on every copy.
  virtual void SendCrash(GameObject& car, vec3 point);
};

// A handle to the hooks of a vehicle that reads as none once their component is gone.
class HooksRef {
 public:
  HooksRef() = default;
  // The hooks on `object` itself, or on it and its parents.
  static HooksRef On(const GameObject& object);
  static HooksRef Above(const GameObject& object);

  VehicleHooks* get() const { return owner_ ? dynamic_cast<VehicleHooks*>(owner_.get()) : nullptr; }
  VehicleHooks* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Behaviour* component() const { return owner_.get(); }

 private:
  Ref<Behaviour> owner_;
};

// Whether this client runs the vehicle's physics: its network view, on the object or above it, is this
// client's (every view is, outside a room), or it has none.
bool OwnedHere(const GameObject& vehicle);

// The package's own sound factory: a child object named `audioName` under `on` with a source.
Ref<AudioSource> CreateAudioSource(GameObject& on, const std::string& audioName, float minDistance, float maxDistance,
                                   float volume, Ref<AudioClip> clip, bool loop, bool playNow,
                                   bool destroyAfterFinished);

}  // namespace vehicles
}  // namespace platform
