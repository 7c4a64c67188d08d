#pragma once
// The networked objects a client knows, by view id. Every frame asks many times whose each view is, so the ids
// and owners sit in one sorted array that a lookup reads without leaving it; the objects themselves stay where
// they were made while others come and go, so a reference to one lasts until it is erased.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/types.h"

namespace platform::net {

class ViewTable {
 public:
  struct Entry {
    int view = 0;
    int owner = 0;  // the object's, kept here for the lookups
    std::unique_ptr<NetObject> object;
  };

  const Entry* Find(int view) const;
  bool Contains(int view) const { return Find(view) != nullptr; }
  // Adds the object, or writes it over the one of its view in place.
  NetObject& Put(NetObject object);
  bool Erase(int view);
  bool SetOwner(int view, int owner);
  template <class Pred>
  void EraseIf(Pred pred) {
    if (std::erase_if(entries_, [&](const Entry& e) { return pred(e.view); }) > 0) ++changes_;
  }

  // In ascending view order.
  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }
  // The position of the first view after this one.
  std::size_t IndexAfter(int view) const;
  // Counts the views added and erased, so a walk that calls out can tell whether its place still holds.
  std::uint64_t Changes() const { return changes_; }

 private:
  std::vector<Entry>::iterator LowerBound(int view);
  std::vector<Entry> entries_;
  std::uint64_t changes_ = 0;
};

}  // namespace platform::net
