#pragma once
// The lists of the menus (rooms, ranking, scoreboards) are rebuilt by removing their rows and adding one row
// per entry from a row template as the container's last child.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game::ListRows {

void Clear(const platform::Ref<platform::Transform>& content);

// A new row from `rowTemplate` at the origin without rotation, as the last child of `content`; its component
// of type T, none when the template or the container is missing or the row lacks one.
template <class T>
platform::Ref<T> Add(const platform::Ref<platform::Template>& rowTemplate, const platform::Ref<platform::Transform>& content);

// Rows keep their template's size whatever the layout did to them.
void KeepUnitScale(platform::Behaviour& row);

}  // namespace game::ListRows

#include "platform/world.h"

template <class T>
platform::Ref<T> game::ListRows::Add(const platform::Ref<platform::Template>& rowTemplate,
                                     const platform::Ref<platform::Transform>& content) {
  if (!rowTemplate || !content) return nullptr;
  auto& world = content->gameObject().world();
  return world.Instantiate(*rowTemplate, platform::vec3(0), platform::kIdentity, content.get()).GetComponent<T>();
}
