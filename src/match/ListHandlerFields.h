#pragma once
// The scene fields and arrow messages of the option pickers; for the pickers' source files only.

#include "match/ListHandlerBase.h"
#include "platform/field_codec.h"

namespace game {

template <class T>
void ListHandlerBase::DescribeList(platform::TypeInfo<T>& t) {
  t.field("text", &ListHandlerBase::text)
      .field("numbers", &ListHandlerBase::numbers)
      .field("index", &ListHandlerBase::index)
      .message("Next", &ListHandlerBase::Next)
      .message("Previous", &ListHandlerBase::Previous);
}

template <class T>
void ListHandlerStepper::DescribeStepper(platform::TypeInfo<T>& t) {
  DescribeList(t);
  t.field("startIndex", &ListHandlerStepper::startIndex);
}

}  // namespace game
