/*
 * Buckets refill only when asked, and a message is charged to both or, if either lacks room, to
 * neither, so a refused one costs nothing.
 */
#include "platform/net/send_budget.h"

#include <algorithm>

namespace platform::net {

bool Bucket::Fits(double now, double amount) {
  level_ = std::min(burst_, level_ + std::max(0.0, now - at_) * perSecond_);
  at_ = std::max(at_, now);
  return level_ >= amount;
}

bool SendBudget::Take(double now, std::size_t bytes) {
  auto size = static_cast<double>(bytes);
  if (!messages_.Fits(now, 1.0) || !bytes_.Fits(now, size)) return false;
  messages_.Take(1.0);
  bytes_.Take(size);
  return true;
}

}  // namespace platform::net
