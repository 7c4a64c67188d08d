/*
 * Joins form fields into one request body, escaping names and values so that only the separators
 * added here stay bare: name "a b" with value "1&2" gives a%20b=1%262.
 */
#include "platform/http/form.h"

#include <curl/curl.h>

namespace platform::http {

namespace {
std::string Escape(const std::string& text) {
  // The handle argument is unused by libcurl's escaping.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}
}  // namespace

std::string EncodeForm(const Form& form) {
  std::string body;
  for (const auto& field : form) {
    // Each field writes at least '=', so the body is non-empty after the first one even if its
    // name is empty.
    if (!body.empty()) body += '&';
    body += Escape(field.name);
    body += '=';
    body += Escape(field.value);
  }
  return body;
}

}  // namespace platform::http
