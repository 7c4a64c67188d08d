/*
 * Connects vehicles to the component that says whether they are driven, and supplies defaults for
 * the calls a game may override. HooksRef finds that component by its interface, on one object or
 * up through its parents, and holds it as a Behaviour reference. The defaults of VehicleHooks act
 * directly on the local wheel, car or sound. OwnedHere and CreateAudioSource work without hooks.
 */
#include "platform/vehicles/vehicle_hooks.h"

#include "platform/audio.h"
#include "platform/net/network_view.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/car_wheel.h"
#include "platform/world.h"

namespace platform::vehicles {

Ref<AudioSource> VehicleHooks::NewAudioSource(GameObject& on, const std::string& audioName, float minDistance,
                                              float maxDistance, float volume, Ref<AudioClip> clip, bool loop,
                                              bool playNow, bool destroyAfterFinished) {
  return CreateAudioSource(on, audioName, minDistance, maxDistance, volume, std::move(clip), loop, playNow,
                           destroyAfterFinished);
}

void VehicleHooks::SendSkidMark(CarWheel& wheel, vec3 position, vec3 normal, float intensity, int lastIndex,
                                int groundIndex) {
  wheel.LaySkidMark(position, normal, intensity, lastIndex, groundIndex);
}

void VehicleHooks::SendCrash(GameObject& car, vec3) {
  if (auto drivetrain = car.GetComponent<CarDrivetrain>()) drivetrain->PlayCrashSound();
}

HooksRef HooksRef::On(const GameObject& object) {
  HooksRef found;
  for (const auto& c : object.components())
    if (c->alive() && dynamic_cast<VehicleHooks*>(c.get())) {
      // Storing the Behaviour rather than the interface pointer lets get() check that the owner
      // still exists before casting again.
      found.owner_ = Ref<Behaviour>(c.get());
      break;
    }
  return found;
}

HooksRef HooksRef::Above(const GameObject& object) {
  // Starts at the object itself and climbs, so the nearest hooks win when vehicles are nested.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (HooksRef found = On(t->gameObject())) return found;
  return {};
}

bool OwnedHere(const GameObject& vehicle) {
  auto view = vehicle.GetComponentInParent<net::NetworkView>(true);
  return !view || view->isMine();
}

Ref<AudioSource> CreateAudioSource(GameObject& on, const std::string& audioName, float minDistance, float maxDistance,
                                   float volume, Ref<AudioClip> clip, bool loop, bool playNow,
                                   bool destroyAfterFinished) {
  World& world = on.world();
  GameObject& holder = world.CreateObject(audioName);
  // Parented without keeping its world pose, so the source sits at the vehicle's origin and moves
  // with it.
  holder.transform().SetParent(&on.transform(), false);
  auto& source = holder.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.volume = volume;
  source.loop = loop;
  // Copied, not moved: the clip is read again below for its length.
  source.clip = clip;
  if (playNow) source.Play();
  // The time runs from creation, not from Play: a clip of length 2 goes after 3. Without a clip
  // the holder stays.
  if (destroyAfterFinished && clip) world.Destroy(holder, clip->length + 1);
  return Ref<AudioSource>(source);
}

}  // namespace platform::vehicles
