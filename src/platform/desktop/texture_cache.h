#pragma once
// GPU textures for the Texture assets the scene uses, read from their .png on first use (or
// from their pixels, when a model file brought them).

#include <filesystem>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/desktop/gl.h"

namespace platform {
class Log;
}

namespace platform::desktop {

class TextureCache {
 public:
  TextureCache(std::filesystem::path contentDir, Log& log) : contentDir_(std::move(contentDir)), log_(log) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture's GL name; 0 when its file cannot be read (logged once).
  GLuint Get(Texture& texture);

 private:
  bool ReadFile(Texture& texture);

  std::filesystem::path contentDir_;
  Log& log_;
  std::unordered_map<const Texture*, GLuint> textures_;
};

}  // namespace platform::desktop
