#pragma once
// The campaign and single-player set-up pickers: they report each change to the set-up menu, which copies
// the numbers into the match settings. In the campaign menu each remembers its option's choice.

#include <string>

#include "match/ListHandlerBase.h"

namespace game {

class ListHandler : public ListHandlerBase {
 public:
  static inline const char* const kCampaignScene = "CampaignMenu";

  static void Describe(platform::TypeInfo<ListHandler>& t);
  // Starts at the end of the frame in which the picker was created.
  void Awake() override;
  // Also run by the single-player set-up menu for the pickers below it.
  void Init();

 protected:
  void Stepped() override;

 private:
  struct CampaignKeys {
    const char* index;
    const char* value;
  };
  // The keys of the campaign option whose text object is this picker's child; none outside the campaign menu.
  const CampaignKeys* Keys() const;
  void Remember(const CampaignKeys& keys) const;
  static void ReportToSetUpMenu();
};

}  // namespace game
