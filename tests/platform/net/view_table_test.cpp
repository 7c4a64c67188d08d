// The client's table of views against a plain ordered map of the same objects, over random edits.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/net/view_table.h"

namespace platform::net {
namespace {

NetObject Object(int view, int owner, const std::string& name) {
  NetObject o;
  o.view = view;
  o.owner = owner;
  o.creator = owner;
  o.templateName = name;
  return o;
}

// Walks the map in key order beside the table's indexes. The size is asserted first so that
// table[i++] cannot run past the end. The owner is held both in the entry and in its object, and
// both must agree with the model.
void ExpectSame(const ViewTable& table, const std::map<int, NetObject>& model) {
  ASSERT_EQ(table.size(), model.size());
  std::size_t i = 0;
  for (const auto& [view, object] : model) {
    const ViewTable::Entry& e = table[i++];
    ASSERT_EQ(e.view, view) << "in ascending order";
    EXPECT_EQ(e.owner, object.owner);
    EXPECT_EQ(e.object->owner, object.owner);
    EXPECT_EQ(e.object->templateName, object.templateName);
    EXPECT_EQ(table.Find(view), &e);
  }
}

TEST(ViewTable, AnswersAsAnOrderedMapThroughRandomEdits) {
  std::mt19937 random(7);
  ViewTable table;
  std::map<int, NetObject> model;
  // Only 60 views over 4000 steps, so edits often hit a view that is already there; two of the six
  // operations are puts, which keeps the table filled.
  std::uniform_int_distribution<int> views(1, 60), owners(0, 5), ops(0, 5);
  for (int step = 0; step < 4000; ++step) {
    int view = views(random), owner = owners(random);
    switch (ops(random)) {
      case 0:
      case 1: {
        std::string name = "t" + std::to_string(step);
        table.Put(Object(view, owner, name));
        model[view] = Object(view, owner, name);
        break;
      }
      case 2: EXPECT_EQ(table.Erase(view), model.erase(view) > 0); break;
      case 3: {
        auto it = model.find(view);
        EXPECT_EQ(table.SetOwner(view, owner), it != model.end());
        if (it != model.end()) it->second.owner = owner;
        break;
      }
      case 4: {
        // Removes several scattered entries in one pass: for view 9 it takes 2, 9, 16 and so on up
        // to 58.
        table.EraseIf([&](int v) { return v % 7 == view % 7; });
        std::erase_if(model, [&](const auto& m) { return m.first % 7 == view % 7; });
        break;
      }
      case 5: {
        EXPECT_EQ(table.Contains(view), model.count(view) > 0);
        auto after = model.upper_bound(view);
        // The index of the first view greater than the given one, present or not: with views 2, 5
        // and 9, both 5 and 6 give 2, and 9 gives 3, the size.
        EXPECT_EQ(table.IndexAfter(view), static_cast<std::size_t>(std::distance(model.begin(), after)));
        break;
      }
    }
    ExpectSame(table, model);
  }
}

TEST(ViewTable, AnObjectStaysWhereItIsUntilErasedAndOnlyAddingOrErasingCountsAsAChange) {
  ViewTable table;
  const NetObject& kept = table.Put(Object(500, 1, "kept"));
  auto changes = table.Changes();
  // These 399 views all sort before 500, so its entry shifts along the table while the object
  // behind the kept reference must not move.
  for (int view = 1; view < 400; ++view) table.Put(Object(view, 2, "other"));
  EXPECT_GT(table.Changes(), changes);

  changes = table.Changes();
  const NetObject& again = table.Put(Object(500, 3, "written over"));
  table.SetOwner(7, 4);
  EXPECT_EQ(&again, &kept);
  EXPECT_EQ(kept.templateName, "written over");
  EXPECT_EQ(table.Find(500)->owner, 3);
  EXPECT_EQ(table.Changes(), changes) << "writing over a view or its owner leaves every place as it was";

  // The highest view is 500, so nothing matches and the change count must hold still.
  table.EraseIf([](int view) { return view > 1000; });
  EXPECT_EQ(table.Changes(), changes) << "erasing nothing";
  EXPECT_FALSE(table.Erase(1000));
  EXPECT_EQ(table.Changes(), changes);
  EXPECT_TRUE(table.Erase(3));
  EXPECT_NE(table.Changes(), changes);
  EXPECT_EQ(table.Find(3), nullptr);
}

}  // namespace
}  // namespace platform::net
