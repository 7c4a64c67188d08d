/*
 * Keeps one entry per view, sorted by id, so lookups are binary searches. The owner is stored in
 * both the entry and its object, and Put and SetOwner write both.
 */
#include "platform/net/view_table.h"

namespace platform::net {

namespace {
bool Before(const ViewTable::Entry& e, int view) { return e.view < view; }
}  // namespace

std::vector<ViewTable::Entry>::iterator ViewTable::LowerBound(int view) {
  return std::lower_bound(entries_.begin(), entries_.end(), view, Before);
}

const ViewTable::Entry* ViewTable::Find(int view) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), view, Before);
  return it != entries_.end() && it->view == view ? &*it : nullptr;
}

NetObject& ViewTable::Put(NetObject object) {
  auto it = LowerBound(object.view);
  if (it != entries_.end() && it->view == object.view) {
    it->owner = object.owner;
    // Assigned in place, so references already held see the new values. No entry moved, so
    // changes_ stays as it is.
    return *it->object = std::move(object);
  }
  ++changes_;
  int view = object.view, owner = object.owner;
  return *entries_.insert(it, Entry{view, owner, std::make_unique<NetObject>(std::move(object))})->object;
}

bool ViewTable::Erase(int view) {
  auto it = LowerBound(view);
  if (it == entries_.end() || it->view != view) return false;
  entries_.erase(it);
  ++changes_;
  return true;
}

bool ViewTable::SetOwner(int view, int owner) {
  auto it = LowerBound(view);
  if (it == entries_.end() || it->view != view) return false;
  it->owner = it->object->owner = owner;
  return true;
}

// With views 2, 5 and 9, both 5 and 6 give position 2, and 9 gives 3, the size.
std::size_t ViewTable::IndexAfter(int view) const {
  return static_cast<std::size_t>(std::upper_bound(entries_.begin(), entries_.end(), view,
                                                   [](int v, const Entry& e) { return v < e.view; }) -
                                  entries_.begin());
}

}  // namespace platform::net
