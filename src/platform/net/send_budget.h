#pragma once
// Rates the room server holds peers to: a bucket refilled at a steady rate up to a burst, and the budget of
// what one peer may send the server (kPeerMessagesPerSecond messages and kPeerBytesPerSecond bytes a second on
// average, with bursts of two seconds' worth).

#include <cstddef>

#include "platform/net/limits.h"

namespace platform::net {

class Bucket {
 public:
  Bucket(double perSecond, double burst, double now) : perSecond_(perSecond), burst_(burst), level_(burst), at_(now) {}
  // Refills to time now; whether amount fits, taken only when it does.
  bool Fits(double now, double amount);
  void Take(double amount) { level_ -= amount; }

 private:
  double perSecond_, burst_, level_, at_;
};

class SendBudget {
 public:
  explicit SendBudget(double now)
      : messages_(kPeerMessagesPerSecond, 2 * kPeerMessagesPerSecond, now),
        bytes_(kPeerBytesPerSecond, 2 * kPeerBytesPerSecond, now) {}
  // Whether a message of bytes fits at time now; it is counted only when it does.
  bool Take(double now, std::size_t bytes);

 private:
  Bucket messages_, bytes_;
};

}  // namespace platform::net
