#pragma once
// The form the account services accept in place of a password.

#include <string>
#include <string_view>

namespace game {

class Encryption {
 public:
  // The MD5 of the password's UTF-8 bytes as 32 lowercase hexadecimal characters. The account
  // server checks exactly this in every "password" field, so it stays MD5; it is no safe hash.
  static std::string Encrypt(std::string_view password);
};

}  // namespace game
