#pragma once
// An HTML form: named fields in the order they are sent.

#include <string>
#include <vector>

namespace platform::http {

struct FormField {
  std::string name;
  std::string value;
};

using Form = std::vector<FormField>;

// "name=value&name=value" with every name and value percent-encoded, so no
// field can add to or change another.
std::string EncodeForm(const Form& form);

}  // namespace platform::http
