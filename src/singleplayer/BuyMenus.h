#pragma once
// Whether a buy station's panel is open; a missing station counts as closed.

namespace game {

bool AnyBuyMenuOpen();

}  // namespace game
