#pragma once
// Copies an object tree: objects, poses, components and their fields, with
// references inside the tree pointing into the copy.

#include <memory>

namespace platform {

class GameObject;
class World;

// The copy is not in the world yet: the caller places it and brings it to life.
std::unique_ptr<GameObject> CloneDetached(World& world, const GameObject& original);

}  // namespace platform
