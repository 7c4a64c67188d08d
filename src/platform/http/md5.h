#pragma once
// The MD5 digest, for services that still identify data by it. It is no
// protection for secrets.

#include <string>
#include <string_view>

namespace platform::http {

// 32 lowercase hexadecimal characters, two per byte in byte order.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform::http
