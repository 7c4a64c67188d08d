#pragma once
// Loading assets by path from content/: sounds (.wav), textures (.png), texts
// (.txt), models (.glb) and templates (.json). Resources.Load paths are under content/resources/.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/ref.h"

namespace platform {

class World;

class Resources {
 public:
  Resources(World& world, std::filesystem::path contentDir);
  ~Resources();

  const std::filesystem::path& contentDir() const { return contentDir_; }

  // An asset by its path under content/ without extension ("templates/Bullet"); none when missing.
  Ref<Asset> LoadContent(std::string_view contentPath);
  template <class T>
  Ref<T> LoadContent(std::string_view contentPath) {
    return LoadContentOfKind(contentPath, [](Asset& a) { return dynamic_cast<T*>(&a) != nullptr; }).template As<T>();
  }

  // Under content/resources/: Load("icons/5"), LoadAll("WaveAI/Zombies") in name order.
  template <class T>
  Ref<T> Load(std::string_view path) {
    return LoadContent<T>("resources/" + std::string(path));
  }
  template <class T>
  std::vector<Ref<T>> LoadAll(std::string_view folder) {
    std::vector<Ref<T>> found;
    for (const auto& p : FilesIn("resources/" + std::string(folder)))
      if (auto a = LoadContent<T>(p)) found.push_back(a);
    return found;
  }

  // The content paths (no extension) of the asset files directly in a folder, in name order.
  std::vector<std::string> FilesIn(std::string_view contentFolder) const;

 private:
  Ref<Asset> LoadContentOfKind(std::string_view contentPath, bool (*fits)(Asset&));
  std::shared_ptr<Asset> LoadFile(const std::filesystem::path& file, const std::string& contentPath);

  World& world_;
  std::filesystem::path contentDir_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Asset>>> cache_;
  std::vector<std::string> loading_;  // templates being read, innermost last
};

}  // namespace platform
