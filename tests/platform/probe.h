#pragma once
// A component that writes down every hook the world calls on it.

#include <string>
#include <vector>

#include "platform/world.h"

namespace probe {

// "<tag>.<Hook>" in call order, across every probe of the test.
std::vector<std::string>& Calls();
std::vector<std::string> CallsOf(const std::string& tag);

class Probe : public platform::Behaviour {
 public:
  Probe() = default;
  explicit Probe(std::string t) : tag(std::move(t)) {}

  std::string tag = "probe";
  bool leaveWhenWoken = false;  // destroys its object in Awake, as a second copy of a one-of-a-kind object does
  int updates = 0;
  int fixedUpdates = 0;
  int received = 0;
  float lastValue = 0;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onAwake;

  static void Describe(platform::TypeInfo<Probe>& t);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Ping();
  void Hit(float amount);
  void HitFrom(float amount, std::string from);

 private:
  void Note(const char* hook);
};

}  // namespace probe
