/*
 * Hides the prompt whenever it is enabled with a nonzero mark stored. Rating and refusing store
 * the same mark, so they cannot be told apart later; asking later stores nothing, which lets the
 * prompt appear again.
 */
#include "frontend/RatingAndroid.h"

#include "frontend/BuildLinks.h"
#include "platform/application.h"
#include "platform/field_codec.h"

namespace game {

RatingAndroid::RatingAndroid() : gameLink(StorePage()) {}

void RatingAndroid::Describe(platform::TypeInfo<RatingAndroid>& t) {
  t.field("gameLink", &RatingAndroid::gameLink)
      .message("OkRateNow", &RatingAndroid::OkRateNow)
      .message("OkAskLater", &RatingAndroid::OkAskLater)
      .message("OkNeverAsk", &RatingAndroid::OkNeverAsk);
}
PLATFORM_COMPONENT(RatingAndroid);

void RatingAndroid::OnEnable() {
  if (world().prefs().GetInt(kRatedKey) != 0) Hide();
}

void RatingAndroid::OkRateNow() {
  Hide();
  platform::Application::Of(world()).OpenURL(gameLink);
  // Set as soon as the link has been asked for; whether a rating follows is not checked.
  world().prefs().SetInt(kRatedKey, 1);
}

void RatingAndroid::OkAskLater() { Hide(); }

void RatingAndroid::OkNeverAsk() {
  Hide();
  world().prefs().SetInt(kRatedKey, 1);
}

}  // namespace game
