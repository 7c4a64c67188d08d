/*
 * Returns the page addresses that the build defines, as strings.
 */
#include "frontend/BuildLinks.h"

namespace game {

std::string PrivacyPage() { return BRACKENFALL_PRIVACY_PAGE; }
std::string StorePage() { return BRACKENFALL_STORE_PAGE; }

}  // namespace game
