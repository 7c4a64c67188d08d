#pragma once
// An event that scenes bind to component methods by name (a button's click, a
// slider's change) and that code can listen to.
//
// In a scene: "onClick": [{"target": "menu", "component": "MenuButton", "method": "OnClick", "arg": 3}]
// "component" may be left out (every component of the target that answers is called);
// without "arg" the event's own arguments are passed (a slider's value).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/value.h"

namespace platform {

class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  std::optional<Value> argument;
};

class Event {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void(const Args&)> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(const Args& args = {});

 private:
  std::vector<std::pair<int, std::function<void(const Args&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace platform
