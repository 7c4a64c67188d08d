#pragma once
// Builds object trees from the JSON of scene and template files.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class GameObject;
class LoadContext;
class World;

class SceneBuilder {
 public:
  // The tree is not in the world yet; none when the description is not an object.
  // Errors go to the context; references resolve when the caller calls ctx.ResolveRefs().
  static std::unique_ptr<GameObject> Build(World& world, const nlohmann::json& object, LoadContext& ctx);
};

// Reads a JSON file; an error line names it when it is missing or malformed.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace platform
