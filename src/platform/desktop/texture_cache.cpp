/*
 * Uploads a Texture to OpenGL on first request and afterwards answers from a map keyed by the
 * asset's address. Pixels already in memory are used as they are; otherwise a PNG is first decoded
 * into the asset. Uploading and destruction both need the GL context to be current.
 */
#include "platform/desktop/texture_cache.h"

#include <stb_image.h>

#include "platform/log.h"

namespace platform::desktop {

TextureCache::~TextureCache() {
  for (auto& [texture, id] : textures_)
    if (id) glDeleteTextures(1, &id);
}

GLuint TextureCache::Get(Texture& texture) {
  auto it = textures_.find(&texture);
  if (it != textures_.end()) return it->second;
  GLuint id = 0;
  if (texture.rgba.empty() && !ReadFile(texture)) {
    // The failure is stored as 0, so later calls return early and do not try the file again.
    textures_.emplace(&texture, id);
    return id;
  }
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(&texture, id);
  return id;
}

bool TextureCache::ReadFile(Texture& texture) {
  std::filesystem::path file = contentDir_ / (texture.path() + ".png");
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // texture coordinates start at the bottom left
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log_.Error("cannot read texture " + file.string() + ": " + stbi_failure_reason());
    return false;
  }
  texture.width = w;
  texture.height = h;
  // The cast makes the product size_t arithmetic, so a large picture does not overflow int.
  texture.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace platform::desktop
