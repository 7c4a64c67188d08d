/*
 * Gathers error lines and ids while a file is read, and ties references to their targets
 * afterwards. An id may be used before it is declared, so DeferRef only queues it, and ResolveRefs
 * must run after the last DeclareId.
 */
#include "platform/load_context.h"

#include "platform/world.h"

namespace platform {

std::string LoadContext::Where() const {
  std::string where;
  for (const auto& p : path_) {
    // An index joins its field directly: "items" and "[2]" give "items[2]".
    if (!where.empty() && p.front() != '[') where += " > ";
    where += p;
  }
  return where;
}

void LoadContext::Error(std::string_view message) {
  std::string where = Where();
  errors_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + std::string(message));
}

void LoadContext::DeclareId(const std::string& id, GameObject* object, Behaviour* component) {
  if (ids_.contains(id)) {
    Error("id \"" + id + "\" is used twice");
    // The first declaration keeps the id.
    return;
  }
  ids_[id] = Target{object, component};
}

void LoadContext::DeferRef(std::string id, std::function<bool(GameObject*, Behaviour*)> assign, std::string expected) {
  // The place is stored now, because the scopes that make it up have closed by the time
  // ResolveRefs reports.
  pending_.push_back(Pending{std::move(id), std::move(assign), std::move(expected), Where()});
}

void LoadContext::ResolveRefs() {
  for (auto& p : pending_) {
    auto it = ids_.find(p.id);
    std::string prefix = file_ + ": " + (p.where.empty() ? "" : p.where + ": ");
    if (it == ids_.end()) {
      errors_.push_back(prefix + "no object or component with id \"" + p.id + "\"");
      continue;
    }
    if (!p.assign(it->second.object, it->second.component))
      errors_.push_back(prefix + "\"" + p.id + "\" is not a " + p.expected + " (nor has one)");
  }
  pending_.clear();
}

}  // namespace platform
