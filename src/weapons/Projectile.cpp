#include "weapons/Projectile.h"

#include "platform/field_codec.h"

namespace game {

void Projectile::Describe(platform::TypeInfo<Projectile>& t) { t.field("isRemote", &Projectile::isRemote); }
PLATFORM_COMPONENT(Projectile);

}  // namespace game
