// What a player hears through an offline match: the menus click, the match calls its start, bullets sound
// like the surface they strike and the enemies' feet like the ground they walk on.
#include <algorithm>

#include "journeys/journey.h"
#include "platform/audio.h"

namespace game::testing {
namespace {

using SoundJourney = Journey;

// The clips heard since the record was last cleared, by name.
std::vector<std::string> Heard(platform::TestWorld& w) {
  std::vector<std::string> names;
  for (const auto& v : w.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
  return names;
}

bool HeardAny(platform::TestWorld& w, std::initializer_list<const char*> clips) {
  auto heard = Heard(w);
  return std::any_of(clips.begin(), clips.end(),
                     [&](const char* c) { return std::find(heard.begin(), heard.end(), c) != heard.end(); });
}

TEST_F(SoundJourney, MenusClickTheMatchCallsItsStartAndShotsAndStepsSoundTheSurfaceTheyMeet) {
  auto& game = Guest();
  game.system<platform::AudioSystem>().ClearRecord();
  ASSERT_TRUE(Click(game, "Play offline"));
  EXPECT_TRUE(HeardAny(game, {"Click"})) << "the button clicks";
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << Errors(game);
  ASSERT_TRUE(StepUntilShown(game, "12 | 60", 2));
  EXPECT_TRUE(HeardAny(game, {"Start1", "Start2", "Start3"})) << "the match calls its start";

  // The square is paved: a shot into it at the player's feet sounds of concrete.
  game.system<platform::AudioSystem>().ClearRecord();
  platform::GameObject& player = *game.FindWithTag("Player");
  Face(game, player, player.transform().position() + platform::vec3(0, 0, 3));
  game.input().SetMouseButton(0, true);
  Step(3);
  game.input().SetMouseButton(0, false);
  ASSERT_TRUE(StepUntil([&] { return HeardAny(game, {"Concrete"}); }, 1)) << "heard " << ::testing::PrintToString(Heard(game));

  // The enemies come on over the paving, their steps sounding of it.
  game.system<platform::AudioSystem>().ClearRecord();
  EXPECT_TRUE(StepUntil([&] { return HeardAny(game, {"Concrete1", "Concrete2"}); }, 20))
      << "heard " << ::testing::PrintToString(Heard(game));
}

}  // namespace
}  // namespace game::testing
