#pragma once
// The values of a state update on the wire: positions in steps of a sixty-fourth of a metre, a heading about the
// vertical in two bytes and any other rotation in four, a flag or a small count or id in one byte, everything
// else as it is.

#include "platform/net/wire.h"

namespace platform::net {

// Positions travel in steps of this many metres.
inline constexpr float kStreamPositionStep = 1.0f / 64.0f;

void WriteStreamValue(Writer& w, const Value& v);
void ReadStreamValue(Reader& r, Value& v);
// The value as it reads back at the other end.
Value AsItArrives(const Value& v);

}  // namespace platform::net
