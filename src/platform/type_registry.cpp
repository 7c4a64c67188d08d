/*
 * Keeps the component types in one process-wide table by name and finds fields and messages on
 * their records. Types enter through Add, which numbers them, and each record sits behind its own
 * pointer, so its address holds while the table grows. Mistakes in registration print a message
 * and abort.
 */
#include "platform/type_registry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

const FieldBinding* ComponentType::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

bool ComponentType::Answers(std::string_view method) const { return messages.find(std::string(method)) != messages.end(); }

bool ComponentType::Deliver(Behaviour& target, std::string_view method, const Args& args, const CallInfo& info) const {
  auto it = messages.find(std::string(method));
  if (it == messages.end()) return false;
  // Overloads are tried in the order they were described; one whose arguments do not fit returns
  // false and the next gets its turn.
  for (const auto& binding : it->second)
    if (binding.invoke(target, args, info)) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so start-up registrations in other source files find it whatever order
  // they run in.
  static TypeRegistry registry;
  return registry;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : it->second.get();
}

ComponentType& TypeRegistry::Add(std::unique_ptr<ComponentType> type) {
  // Taken before the insertion, so the first type gets 0 and the third 2.
  type->index = static_cast<uint32_t>(types_.size());
  auto [it, added] = types_.try_emplace(type->name, std::move(type));
  if (!added) {
    // Two classes under one name would make scenes ambiguous: a build mistake, caught at start-up.
    std::fprintf(stderr, "component type \"%s\" registered twice\n", it->first.c_str());
    std::abort();
  }
  return *it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> all;
  all.reserve(types_.size());
  for (const auto& [name, type] : types_) all.push_back(type.get());
  // The table is a hash map with no order of its own.
  std::sort(all.begin(), all.end(), [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
  return all;
}

namespace detail {

void CheckComponentFields(const ComponentType& type) {
  for (const auto& f : type.fields)
    if (f.name == "type" || f.name == "id" || f.name == "enabled") {
      std::fprintf(stderr, "component type \"%s\" describes a field \"%s\", a name its scene entry keeps for itself\n",
                   type.name.c_str(), f.name.c_str());
      std::abort();
    }
}

size_t NewKindIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string full = status == 0 && out ? out : name;
  // The demangler allocates with malloc, so the text is copied and then freed here.
  std::free(out);
  // The class name without its namespaces.
  size_t depth = 0, cut = std::string::npos;
  // Separators inside template arguments are passed over: "platform::Pool<game::Item>" becomes
  // "Pool<game::Item>".
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    else if (full[i] == '>') --depth;
    else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 1;
  }
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

}  // namespace detail

}  // namespace platform
