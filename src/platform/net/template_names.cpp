/*
 * Checks the shape of a name first, then looks for it whole, then as something under a folder.
 */
#include "platform/net/template_names.h"

namespace platform::net {

bool IsRegisteredTemplate(const std::set<std::string>& registered, std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return false;
  if (registered.count(std::string(name))) return true;
  // With "props/" registered, "props/crate" passes.
  for (const auto& r : registered)
    if (!r.empty() && r.back() == '/' && name.size() > r.size() && name.substr(0, r.size()) == r) return true;
  return false;
}

}  // namespace platform::net
