#include "platform/event.h"

#include "platform/world.h"

namespace platform {

int Event::AddListener(std::function<void(const Args&)> listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Event::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Event::Invoke(const Args& args) {
  // Copies: a call may change the bindings or destroy their objects.
  auto persistent = calls;
  // Outside a frame (a click a test makes, a call from a load) a call may load a scene or destroy the object
  // that holds this event; what it destroys is freed once the event is done, as at a frame's end.
  World* world = World::CurrentOrNull();
  for (auto& call : persistent)
    if (call.target) {
      world = &call.target->world();
      break;
    }
  std::optional<World::CleanUpHold> hold;
  if (world) hold.emplace(*world);
  for (auto& call : persistent) {
    if (!call.target) continue;
    Args callArgs = call.argument ? Args{*call.argument} : args;
    bool answered = false;
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : call.target->components())
      if (c->alive() && (call.component.empty() || c->type().name == call.component) && c->type().Answers(call.method))
        receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      if (!r) continue;
      try {
        // A method without parameters is called whatever the event carries.
        bool ok = r->type().Deliver(*r, call.method, callArgs) ||
                  (!call.argument && !callArgs.empty() && r->type().Deliver(*r, call.method, {}));
        answered = ok || answered;
      } catch (const std::exception& e) {
        world->log().Error(call.method + " on '" + (r ? r->name() : std::string("a destroyed object")) + "': " + e.what());
        answered = true;
      }
    }
    if (!answered && call.target)
      call.target->world().log().Error("event call " + (call.component.empty() ? "" : call.component + ".") + call.method +
                                       " found no method on '" + call.target->name() + "' that takes these arguments");
  }
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(args);
}

}  // namespace platform
