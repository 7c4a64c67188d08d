#pragma once
// Addresses the build is made with: the privacy page and the game's store page.

#include <string>

namespace game {

std::string PrivacyPage();
std::string StorePage();

}  // namespace game
