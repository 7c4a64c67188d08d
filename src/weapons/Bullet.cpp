#include "weapons/Bullet.h"

#include "platform/field_codec.h"

namespace game {

void Bullet::Describe(platform::TypeInfo<Bullet>& t) { t.field("doDamage", &Bullet::doDamage); }
PLATFORM_COMPONENT(Bullet);

}  // namespace game
