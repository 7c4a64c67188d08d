/*
 * Hashes the bytes exactly as given, without trimming or case folding.
 */
#include "account/Encryption.h"

#include "platform/http/md5.h"

namespace game {

std::string Encryption::Encrypt(std::string_view password) { return platform::http::Md5Hex(password); }

}  // namespace game
