/*
 * Builds the ground, walls and vehicles that the vehicle tests drive. Car, Tank and Helicopter
 * start from Body, which makes the object with its collider, mass and optional SeatHooks, and then
 * add and wire their own parts before returning the main component. A test reaches the hooks
 * through HooksOf to switch the driver off or count crashes. The objects belong to the world
 * passed in, so the returned references must not be used after it is gone.
 */
#pragma once
// Vehicles built in code on flat ground, for driving the packages without any game code.

#include <string>

#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "platform/physics/shape_colliders.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/car_wheel.h"
#include "platform/vehicles/flight_key_panel.h"
#include "platform/vehicles/helicopter_flight_model.h"
#include "platform/vehicles/rotor_spinner.h"
#include "platform/vehicles/tank_drivetrain.h"
#include "platform/vehicles/vehicle_hooks.h"

namespace platform::vehicles::testing {

// Hooks whose answer a test sets.
class SeatHooks : public Behaviour, public VehicleHooks {
 public:
  // True from the start, so a vehicle with hooks obeys input unless a test says otherwise.
  bool driven = true;
  int crashes = 0;
  bool IsDriven() const override { return driven; }
  void SendCrash(GameObject& car, vec3 point) override {
    // Counts first and then passes the crash on, so the default handling still takes place.
    ++crashes;
    VehicleHooks::SendCrash(car, point);
  }
};

// By default the box is 1 high and centred at -0.5, which puts its top at height 0. The tag is
// what lets a vehicle match a ground material.
inline GameObject& Ground(TestWorld& world, vec3 at = {0, -0.5f, 0}, vec3 size = {400, 1, 400},
                          const std::string& tag = "Untagged") {
  GameObject& ground = world.CreateObject("Ground " + tag);
  ground.SetTag(tag);
  ground.transform().SetPosition(at);
  ground.AddComponent<BoxCollider>().size = size;
  return ground;
}

// The box is centred on the given point: at z 25 it reaches from 24.5 to 25.5.
inline GameObject& Wall(TestWorld& world, vec3 at) {
  GameObject& wall = world.CreateObject("Wall");
  wall.transform().SetPosition(at);
  wall.AddComponent<BoxCollider>().size = {20, 4, 1};
  return wall;
}

inline Ref<AudioClip> Clip(TestWorld& world, const std::string& path) {
  return world.resources().LoadContent<AudioClip>(path);
}

// A box-shaped body of `mass` kg whose collider spans `size` around `centre`, with hooks when asked.
inline GameObject& Body(TestWorld& world, const char* name, vec3 at, vec3 size, vec3 centre, float mass, bool hooks) {
  GameObject& body = world.CreateObject(name);
  body.transform().SetPosition(at);
  auto& box = body.AddComponent<BoxCollider>();
  box.size = size;
  box.center = centre;
  body.AddComponent<Rigidbody>().mass = mass;
  // Added before the caller puts on its drivetrain or flight model, so the hooks are already there
  // when that component arrives.
  if (hooks) body.AddComponent<SeatHooks>();
  return body;
}

// A rear-driven car of 1200 kg with its front wheels steering and its rear wheels on the handbrake.
inline CarDrivetrain& Car(TestWorld& world, vec3 at = {0, 0.3f, 0}, bool withHooks = false) {
  // Half of the height 0.8 is 0.4, the same as the centre's offset, so the underside of the box is
  // level with the object's origin.
  GameObject& car = Body(world, "Car", at, {1.8f, 0.8f, 4}, {0, 0.4f, 0}, 1200, withHooks);
  auto& drivetrain = car.AddComponent<CarDrivetrain>();
  drivetrain.skidClip = Clip(world, "sounds/impacts/VehicleHit");
  // The crash test counts played sounds by this clip's name, so changing it here means changing it
  // there.
  drivetrain.crashClips = {Clip(world, "sounds/impacts/BodyHit")};
  GroundMaterial grass;
  grass.tag = "Grass";
  grass.grip = 0.6f;
  grass.skidMarks = false;
  // Appended, not assigned, so the default material keeps index 0 and grass becomes 1, the index
  // the tests expect.
  drivetrain.groundMaterials.push_back(grass);
  // Makes a mount under the car with a separate model below it, so the shown wheel can move while
  // the mount stays in place.
  auto wheel = [&](const char* name, vec3 local, bool front) {
    GameObject& w = world.CreateObject(name);
    w.transform().SetParent(&car.transform(), false);
    // Set after the parent, since the position is meant relative to the car.
    w.transform().SetLocalPosition(local);
    GameObject& model = world.CreateObject(std::string(name) + " Model");
    model.transform().SetParent(&w.transform(), false);
    auto& cw = w.AddComponent<CarWheel>();
    cw.steer = front;
    cw.power = !front;
    cw.handbrake = !front;
    cw.wheelModel = Ref<Transform>(model.transform());
    return Ref<CarWheel>(cw);
  };
  drivetrain.FrontLeftWheel = wheel("FL", {-0.8f, 0.4f, 1.3f}, true);
  drivetrain.FrontRightWheel = wheel("FR", {0.8f, 0.4f, 1.3f}, true);
  drivetrain.RearLeftWheel = wheel("RL", {-0.8f, 0.4f, -1.3f}, false);
  drivetrain.RearRightWheel = wheel("RR", {0.8f, 0.4f, -1.3f}, false);
  return drivetrain;
}

// A tank of 4000 kg on five road wheels a side.
inline TankDrivetrain& Tank(TestWorld& world, vec3 at = {0, 0.3f, 0}) {
  GameObject& tank = Body(world, "Tank", at, {3, 1.2f, 6}, {0, 0.8f, 0}, 4000, true);
  std::vector<Ref<Transform>> left, right;
  // The pairs stand at z -2, -1, 0, 1 and 2, one wheel on either side, sorted into the lists by
  // the sign of x.
  for (int i = 0; i < 5; ++i) {
    for (float side : {-1.2f, 1.2f}) {
      GameObject& w = world.CreateObject("Road Wheel");
      w.transform().SetParent(&tank.transform(), false);
      w.transform().SetLocalPosition({side, 0.5f, -2.0f + static_cast<float>(i)});
      (side < 0 ? left : right).emplace_back(w.transform());
    }
  }
  auto& smokeHolder = world.CreateObject("Exhaust");
  smokeHolder.transform().SetParent(&tank.transform(), false);
  auto& smoke = smokeHolder.AddComponent<ParticleSystem>();
  // Kept from starting by itself, so any smoke a test counts was caused by the drivetrain.
  smoke.playOnAwake = false;
  auto& drivetrain = tank.AddComponent<TankDrivetrain>();
  drivetrain.leftWheels = left;
  drivetrain.rightWheels = right;
  // One angle for each road wheel, so these must be as long as the wheel lists.
  drivetrain.leftTrackRotation.assign(left.size(), 0);
  drivetrain.rightTrackRotation.assign(right.size(), 0);
  drivetrain.exhaustSmoke = {Ref<ParticleSystem>(smoke)};
  drivetrain.idleClip = drivetrain.runningClip = Clip(world, "sounds/impacts/VehicleHit");
  return drivetrain;
}

// A helicopter of 1500 kg with a main and a tail rotor.
inline HelicopterFlightModel& Helicopter(TestWorld& world, vec3 at = {0, 1, 0}) {
  GameObject& heli = Body(world, "Helicopter", at, {2, 2, 6}, {0, 1, 0}, 1500, true);
  auto& sound = heli.AddComponent<AudioSource>();
  // Silent until the flight model starts it.
  sound.playOnAwake = false;
  // Makes a spinner under the helicopter; the main rotor turns about the upright axis and the tail
  // rotor about the sideways one.
  auto rotor = [&](const char* name, vec3 axisOf) {
    GameObject& r = world.CreateObject(name);
    r.transform().SetParent(&heli.transform(), false);
    auto& spinner = r.AddComponent<RotorSpinner>();
    spinner.axis = axisOf;
    return Ref<RotorSpinner>(spinner);
  };
  auto mainRotor = rotor("Main Rotor", {0, 1, 0});
  auto tailRotor = rotor("Tail Rotor", {1, 0, 0});
  heli.AddComponent<FlightKeyPanel>();
  auto& model = heli.AddComponent<HelicopterFlightModel>();
  // The references are wired after the component is added but before the caller steps the world.
  model.mainRotor = mainRotor;
  model.tailRotor = tailRotor;
  model.helicopterSound = Ref<AudioSource>(sound);
  return model;
}

// The vehicle must have SeatHooks, as the result is dereferenced unchecked. Tank and Helicopter
// add them, Car only when asked.
inline SeatHooks& HooksOf(Behaviour& vehicle) { return *vehicle.GetComponent<SeatHooks>(); }

// The turn about the upright axis in degrees. It wraps, so compare two headings with
// math::DeltaAngle, not by subtracting.
inline float Heading(const Transform& t) { return math::EulerAngles(t.rotation()).y; }

}  // namespace platform::vehicles::testing
