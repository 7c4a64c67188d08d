/*
 * Picks the line for guests or for other players, and shows it only while the watched list has no
 * children.
 */
#include "match/EmptyListNotice.h"

#include "account/Authentication.h"
#include "platform/field_codec.h"

namespace game {

void EmptyListNotice::Describe(platform::TypeInfo<EmptyListNotice>& t) {
  t.field("list", &EmptyListNotice::list)
      .field("whyEmpty", &EmptyListNotice::whyEmpty)
      .field("whyEmptyForGuests", &EmptyListNotice::whyEmptyForGuests);
}
PLATFORM_COMPONENT(EmptyListNotice);

void EmptyListNotice::LateUpdate() {
  if (!text_ || !list) return;
  const Account* account = Authentication::ActiveAccount();
  // Having no account counts as not being a guest, so whyEmpty is used.
  bool guest = account && account->IsGuest && !whyEmptyForGuests.empty();
  text_->text = guest ? whyEmptyForGuests : whyEmpty;
  text_->SetEnabled(list->childCount() == 0);
}

}  // namespace game
