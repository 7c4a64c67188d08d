/*
 * Implements a component that leaves a trail for tests. Most hooks and messages add an entry to
 * one list shared by all probes, so the order of calls can be compared across objects, while the
 * frequent updates are only counted. The optional callbacks let a test act from inside a hook.
 */
#include "probe.h"

#include "platform/field_codec.h"

namespace probe {

std::vector<std::string>& Calls() {
  // Made on first use and kept until the process ends; nothing here empties it, so entries of
  // earlier tests stay until a caller clears them.
  static std::vector<std::string> calls;
  return calls;
}

std::vector<std::string> CallsOf(const std::string& tag) {
  std::vector<std::string> out;
  // The dot belongs to the prefix, so tag "a" takes "a.Start" as "Start" but does not match
  // "ab.Start".
  for (const auto& c : Calls())
    if (c.rfind(tag + ".", 0) == 0) out.push_back(c.substr(tag.size() + 1));
  return out;
}

void Probe::Describe(platform::TypeInfo<Probe>& t) {
  t.field("tag", &Probe::tag)
      .field("leaveWhenWoken", &Probe::leaveWhenWoken)
      .message("Ping", &Probe::Ping)
      .message("Hit", &Probe::Hit)
      .message("Hit", &Probe::HitFrom);
}

void Probe::Note(const char* hook) { Calls().push_back(tag + "." + hook); }
void Probe::Awake() {
  Note("Awake");
  // The hook is noted before the object is destroyed, so the entry is there either way.
  if (leaveWhenWoken) world().Destroy(gameObject());
  if (onAwake) onAwake(*this);
}
void Probe::OnEnable() { Note("OnEnable"); }
void Probe::Start() {
  Note("Start");
  if (onStart) onStart(*this);
}
void Probe::FixedUpdate() { ++fixedUpdates; }
void Probe::Update() {
  ++updates;
  if (onUpdate) onUpdate(*this);
}
void Probe::LateUpdate() {}
void Probe::OnDisable() { Note("OnDisable"); }
void Probe::OnDestroy() { Note("OnDestroy"); }
void Probe::Ping() {
  ++received;
  Note("Ping");
}
// Adds no entry to the call list, unlike the two-argument form; the count and the value are its
// only traces.
void Probe::Hit(float amount) {
  ++received;
  lastValue = amount;
}
void Probe::HitFrom(float amount, std::string from) {
  ++received;
  lastValue = amount;
  Note(("HitFrom " + from).c_str());
}

PLATFORM_COMPONENT(Probe);

}  // namespace probe
