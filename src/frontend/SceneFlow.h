#pragma once
// Moving between the scenes outside a match.

namespace platform {
class World;
}

namespace game {

// Loads the scene whose build index is one more than the active scene's; false (with an error line) past the last.
bool LoadNextSceneInBuildOrder(platform::World& world);

}  // namespace game
