/*
 * Loads content files by extensionless path and keeps them for later requests. LoadContentOfKind
 * gathers every file that shares the path, caches the list and returns the first asset the
 * caller's test accepts. LoadFile turns one file into an asset by its extension; building a
 * template can lead back into loading, so loading_ tracks the paths in progress. The cache owns
 * the assets, and callers get handles that read as none once it lets go.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/load_context.h"
#include "platform/model.h"
#include "platform/scene_builder.h"
#include "platform/world.h"

namespace platform {

namespace {

// Starts from the last byte, the highest: 44 AC 00 00 gives 0x0000AC44, or 44100.
uint32_t ReadLE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint32_t ReadBE(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The length of a PCM WAV file from its header; negative when it is not one.
float WavLength(const std::string& data) {
  auto u = reinterpret_cast<const unsigned char*>(data.data());
  if (data.size() < 12 || std::memcmp(u, "RIFF", 4) != 0 || std::memcmp(u + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  // Each chunk is a four-byte id, a four-byte size and a body, so eight bytes must remain for a
  // header to be read.
  for (size_t at = 12; at + 8 <= data.size();) {
    uint32_t size = ReadLE(u + at + 4, 4);
    if (std::memcmp(u + at, "fmt ", 4) == 0 && at + 8 + 16 <= data.size()) byteRate = ReadLE(u + at + 8 + 8, 4);
    if (std::memcmp(u + at, "data", 4) == 0) {
      // The rate comes from the "fmt " chunk, so that has to stand before "data"; this also avoids
      // a division by zero.
      if (byteRate == 0) return -1;
      // A header may claim more than the file holds, so the length counts only bytes present.
      // 88200 bytes at 176400 a second last 0.5 seconds.
      size = std::min<uint32_t>(size, static_cast<uint32_t>(data.size() - at - 8));
      return static_cast<float>(size) / static_cast<float>(byteRate);
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

bool PngSize(const std::string& data, int& w, int& h) {
  auto u = reinterpret_cast<const unsigned char*>(data.data());
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the chunk's length and type (4 each), and the width and
  // height (4 each) read below.
  if (data.size() < 24 || std::memcmp(u, sig, 8) != 0 || std::memcmp(u + 12, "IHDR", 4) != 0) return false;
  w = static_cast<int>(ReadBE(u + 16));
  h = static_cast<int>(ReadBE(u + 20));
  return true;
}

// The order matters when files share a path: with both a.json and a.png, LoadContent("a") returns
// the template.
const char* const kExtensions[] = {".json", ".wav", ".png", ".txt", ".glb"};

}  // namespace

Resources::Resources(World& world, std::filesystem::path contentDir) : world_(world), contentDir_(std::move(contentDir)) {}
Resources::~Resources() {
  // Templates hold object trees; free them before the world's services go.
  cache_.clear();
}

Ref<Asset> Resources::LoadContent(std::string_view contentPath) {
  return LoadContentOfKind(contentPath, [](Asset&) { return true; });
}

Ref<Asset> Resources::LoadContentOfKind(std::string_view contentPath, bool (*fits)(Asset&)) {
  std::string key(contentPath);
  // Refusing ".." keeps such a path from climbing out of the content folder.
  if (key.empty() || key.find("..") != std::string::npos) return nullptr;
  auto cached = cache_.find(key);
  if (cached == cache_.end()) {
    // loading_ is the stack of paths being read. If a holds b and b holds a, the second request
    // for a logs "a > b > a" and returns none.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
      // A template that holds itself would be read for ever.
      std::string chain;
      for (const auto& l : loading_) chain += l + " > ";
      world_.log().Error(key + ".json: refers to itself (" + chain + key + ")");
      return nullptr;
    }
    loading_.push_back(key);
    std::vector<std::shared_ptr<Asset>> loaded;
    for (const char* ext : kExtensions) {
      auto file = contentDir_ / (key + ext);
      if (!std::filesystem::is_regular_file(file)) continue;
      if (auto a = LoadFile(file, key)) loaded.push_back(std::move(a));
    }
    loading_.pop_back();
    // An empty list is cached too, so a path whose files are missing or failed to load is not
    // tried again.
    cached = cache_.emplace(key, std::move(loaded)).first;
  }
  for (auto& a : cached->second)
    if (fits(*a)) return Ref<Asset>(a.get());
  return nullptr;
}

std::shared_ptr<Asset> Resources::LoadFile(const std::filesystem::path& file, const std::string& contentPath) {
  std::string ext = file.extension().string();
  std::shared_ptr<Asset> asset;
  if (ext == ".json") {
    nlohmann::json doc;
    std::string error;
    if (!ReadJsonFile(file.string(), doc, error)) {
      world_.log().Error(error);
      return nullptr;
    }
    LoadContext ctx(world_, contentPath + ".json");
    auto tpl = std::make_shared<Template>();
    tpl->root_ = SceneBuilder::Build(world_, doc, ctx);
    // References are resolved once the whole tree is built, so they can name objects that come
    // later in the file.
    ctx.ResolveRefs();
    // One error rejects the whole template, so no half-built one reaches the cache.
    if (ctx.failed() || !tpl->root_) {
      for (const auto& e : ctx.errors()) world_.log().Error(e);
      return nullptr;
    }
    tpl->root_->ResetActive(true);
    asset = tpl;
  } else if (ext == ".wav") {
    float length = WavLength(ReadAll(file));
    if (length < 0) {
      world_.log().Error(file.string() + ": not a PCM WAV file");
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->length = length;
    asset = clip;
  } else if (ext == ".png") {
    auto tex = std::make_shared<Texture>();
    // Only the header's size is used; no pixels are decoded here.
    if (!PngSize(ReadAll(file), tex->width, tex->height)) {
      world_.log().Error(file.string() + ": not a PNG file");
      return nullptr;
    }
    asset = tex;
  } else if (ext == ".glb") {
    auto model = std::make_shared<Model>();
    std::string error;
    if (!Model::ReadGlb(file.string(), *model, error)) {
      world_.log().Error(error);
      return nullptr;
    }
    asset = model;
  } else if (ext == ".txt") {
    auto text = std::make_shared<TextAsset>();
    text->text = ReadAll(file);
    asset = text;
  }
  if (!asset) return nullptr;
  // Files sharing a path get the same path and name: "ui/sword" is named "sword" whatever its
  // extension.
  asset->path_ = contentPath;
  asset->name_ = std::filesystem::path(contentPath).filename().string();
  return asset;
}

std::vector<std::string> Resources::FilesIn(std::string_view contentFolder) const {
  std::vector<std::string> names;
  std::error_code ec;
  std::string folder(contentFolder);
  if (folder.find("..") != std::string::npos) return names;
  // With the error code given, a missing folder yields an empty range and so an empty list.
  // Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(contentDir_ / folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) == std::end(kExtensions)) continue;
    std::string p = folder + "/" + entry.path().stem().string();
    // The extension is dropped, so a.json and a.png in "ui" make a single "ui/a".
    if (std::find(names.begin(), names.end(), p) == names.end()) names.push_back(p);
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
