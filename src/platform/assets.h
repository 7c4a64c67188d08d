#pragma once
// Content loaded from files: sounds, textures, texts and object templates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class GameObject;

class Asset : public Object {
 public:
  // The path under content/, without its extension ("resources/icons/5").
  const std::string& path() const { return path_; }
  // The file's name without its extension ("5").
  const std::string& name() const { return name_; }

 private:
  friend class Resources;
  std::string path_;
  std::string name_;
};

class AudioClip : public Asset {
 public:
  float length = 0;  // seconds
};

class Texture : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // filled by the renderer when it needs the pixels
};

class TextAsset : public Asset {
 public:
  std::string text;
};

// An object tree kept as values to copy: instantiating makes a live copy.
class Template : public Asset {
 public:
  Template();
  ~Template() override;
  // The tree's top object; it never lives in the world, so reading its values is all it is for.
  GameObject& root() const { return *root_; }

 private:
  friend class Resources;
  std::unique_ptr<GameObject> root_;
};

}  // namespace platform
