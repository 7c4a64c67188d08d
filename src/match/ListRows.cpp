/*
 * Empties list containers and resets the scale of rows.
 */
#include "match/ListRows.h"

#include <vector>

namespace game::ListRows {

void Clear(const platform::Ref<platform::Transform>& content) {
  if (!content) return;
  // Gathered before the first Destroy, so removing rows cannot shift the child indexes being
  // walked.
  std::vector<platform::GameObject*> rows;
  for (int i = 0; i < content->childCount(); ++i) rows.push_back(&content->GetChild(i).gameObject());
  for (auto* row : rows) content->gameObject().world().Destroy(*row);
}

void KeepUnitScale(platform::Behaviour& row) { row.transform().SetLocalScale(platform::vec3(1)); }

}  // namespace game::ListRows
