/*
 * Turns messages into bytes and back through one template pair shared by both directions of
 * traffic. Each message type's Fields serves the Writer and the Reader alike, so the two sides
 * cannot disagree on field order. The leading type byte is the position in the variant, so
 * reordering the alternatives changes the wire format. Failures come back as an empty optional
 * with the reason in error.
 */
#include "platform/net/protocol.h"

#include <array>
#include <utility>

namespace platform::net {

namespace {

template <class Variant>
std::optional<Bytes> EncodeVariant(const Variant& m, std::string& error, Bytes reuse = {}) {
  Writer w(std::move(reuse));
  w.u8(static_cast<std::uint8_t>(m.index()));
  std::visit([&](const auto& msg) { std::decay_t<decltype(msg)>::Fields(w, msg); }, m);
  if (!w.ok()) {
    error = w.error();
    return std::nullopt;
  }
  Bytes out = w.Take();
  // The same limit is checked before decoding, so an encoded message is never refused there for
  // its size.
  if (out.size() > kMaxMessageBytes) {
    error = "message of " + std::to_string(out.size()) + " bytes exceeds " + std::to_string(kMaxMessageBytes);
    return std::nullopt;
  }
  return out;
}

// Turns the runtime index into a compile-time type: the fold stops at the matching alternative,
// builds it in out and reads its fields. True means only that the type was known; a failed field
// read shows in r.
template <class Variant, std::size_t... I>
bool ReadAlternative(std::size_t index, Reader& r, Variant& out, std::index_sequence<I...>) {
  return ((index == I ? (std::variant_alternative_t<I, Variant>::Fields(r, out.template emplace<I>()), true) : false) ||
          ...);
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > kMaxMessageBytes) {
    error = "message of " + std::to_string(bytes.size()) + " bytes exceeds " + std::to_string(kMaxMessageBytes);
    return std::nullopt;
  }
  Reader r(bytes);
  std::size_t index = r.u8();
  Variant out;
  // Checking r.ok() first keeps the reader's own error when the type byte could not be read.
  if (r.ok() && !ReadAlternative(index, r, out, std::make_index_sequence<std::variant_size_v<Variant>>{}))
    r.Fail("unknown message type " + std::to_string(index));
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes after the message");
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<Bytes> Encode(const ClientMessage& m, std::string& error, Bytes reuse) {
  return EncodeVariant(m, error, std::move(reuse));
}
std::optional<Bytes> Encode(const ServerMessage& m, std::string& error) { return EncodeVariant(m, error); }

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes, std::string& error) {
  return DecodeVariant<ClientMessage>(bytes, error);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes, std::string& error) {
  return DecodeVariant<ServerMessage>(bytes, error);
}

const char* MessageName(const ClientMessage& m) {
  // Indexed by the variant position, so the order must follow ClientMessage. The array size
  // rejects a surplus name, but a missing one would compile and leave a null pointer at the end.
  static constexpr std::array<const char*, std::variant_size_v<ClientMessage>> names = {
      "hello", "create room", "join room", "join random room", "leave room", "set properties", "set room flag",
      "set nickname", "remote call", "instantiate", "destroy", "ownership request", "streams", "ping"};
  return names[m.index()];
}

const char* FailReasonName(FailReason r) {
  switch (r) {
    case FailReason::NotFound: return "not found";
    case FailReason::Full: return "full";
    case FailReason::Closed: return "closed";
    case FailReason::WrongPassword: return "wrong password";
    case FailReason::NameInUse: return "name in use";
    case FailReason::NoMatch: return "no matching room";
    case FailReason::InvalidRequest: return "invalid request";
  }
  // Reached only by a value outside the enumerators, as the switch covers those listed.
  return "unknown";
}

}  // namespace platform::net
