/*
 * Places random templates from a resource folder in the scene. Three of the components differ in
 * when they run and which positions they use, but share the helpers: Templates loads the folder
 * and logs an empty one, SpawnOneAt picks a template and creates it. SpawnManager loads nothing
 * itself; it calls Spawn on randomly chosen children.
 */
#include "singleplayer/Spawner.h"

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace game {

namespace {

// The folder's templates, with an error line when it holds none.
std::vector<platform::Ref<platform::Template>> Templates(platform::World& world, const std::string& folder) {
  auto templates = world.resources().LoadAll<platform::Template>(folder);
  if (templates.empty()) world.log().Error("Spawner: no templates in the resource folder \"" + folder + "\"");
  return templates;
}

void SpawnOneAt(platform::World& world, const std::vector<platform::Ref<platform::Template>>& templates,
                const platform::Transform& at) {
  // An empty folder, already logged by Templates, creates nothing and does not reach the random
  // pick.
  if (templates.empty()) return;
  if (const auto& original = world.random().Pick(templates))
    world.Instantiate(*original, at.position(), at.rotation());
}

}  // namespace

void Spawner::Describe(platform::TypeInfo<Spawner>& t) {
  t.field("m_folder", &Spawner::m_folder).message("Spawn", &Spawner::Spawn);
}
PLATFORM_COMPONENT(Spawner);

void Spawner::Spawn() { SpawnOneAt(world(), Templates(world(), m_folder), transform()); }

void SpawnerDirectObject::Describe(platform::TypeInfo<SpawnerDirectObject>& t) {
  t.field("m_folder", &SpawnerDirectObject::m_folder);
}
PLATFORM_COMPONENT(SpawnerDirectObject);

void SpawnerDirectObject::Awake() { SpawnOneAt(world(), Templates(world(), m_folder), transform()); }

void SpawnerObject::Describe(platform::TypeInfo<SpawnerObject>& t) {
  t.field("m_folder", &SpawnerObject::m_folder).field("points", &SpawnerObject::points);
}
PLATFORM_COMPONENT(SpawnerObject);

void SpawnerObject::Start() {
  // Children are added after the points the scene already lists, without a check for repeats, so a
  // child that is also listed gets two templates.
  for (int i = 0; i < transform().childCount(); ++i) points.emplace_back(&transform().GetChild(i));
  // The folder is loaded once, but each point makes its own pick, so two points may get the same
  // template.
  auto templates = Templates(world(), m_folder);
  for (const auto& point : points)
    if (point) SpawnOneAt(world(), templates, *point);
}

void SpawnManager::Describe(platform::TypeInfo<SpawnManager>& t) {
  t.field("m_numberToSpawn", &SpawnManager::m_numberToSpawn);
}
PLATFORM_COMPONENT(SpawnManager);

void SpawnManager::Awake() {
  // Gathered before the loop because a destroyed child stays attached until the frame ends, and
  // childCount() would still include it.
  std::vector<platform::GameObject*> places;
  for (int i = 0; i < transform().childCount(); ++i) places.push_back(&transform().GetChild(i).gameObject());
  for (int n = 0; n < m_numberToSpawn; ++n) {
    if (places.empty()) {
      // Asked for 5 with 3 children, the loop uses all three, then logs at n = 3 and stops.
      world().log().Error("SpawnManager: asked for " + std::to_string(m_numberToSpawn) + " spawns with only " +
                          std::to_string(n) + " spawners");
      return;
    }
    auto chosen = places.begin() + world().random().Range(0, static_cast<int>(places.size()));
    // A child without a Spawner still uses up one of the requested spawns and is destroyed too.
    if (auto spawner = (*chosen)->GetComponent<Spawner>()) spawner->Spawn();
    // A used place leaves the choice at once; the object goes at the end of the frame.
    world().Destroy(**chosen);
    places.erase(chosen);
  }
}

}  // namespace game
