#pragma once
// Which template names may be instantiated over the network.

#include <set>
#include <string>
#include <string_view>

namespace platform::net {

// Whether name is one of registered, or lies under a registered folder (a name ending in '/'). Names that
// could step out of a folder never pass.
bool IsRegisteredTemplate(const std::set<std::string>& registered, std::string_view name);

}  // namespace platform::net
