#pragma once
// What reading a scene or template file needs: error lines that name the
// file, object and field, and references resolved once every object exists.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Behaviour;
class GameObject;
class Object;
class World;

class LoadContext {
 public:
  LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  World& world() const { return world_; }
  const std::string& file() const { return file_; }

  void Error(std::string_view message);
  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // Where in the file reading is, for error lines ("object 'Player' > FPScontroller > movement").
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string part) : ctx_(ctx) { ctx_.path_.push_back(std::move(part)); }
    ~Scope() { ctx_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };

  // Ids declared on objects and components of this file.
  void DeclareId(const std::string& id, GameObject* object, Behaviour* component);
  // `assign` gets the object and component the id names, and says whether it could take them.
  void DeferRef(std::string id, std::function<bool(GameObject*, Behaviour*)> assign, std::string expected);
  void ResolveRefs();

 private:
  struct Target {
    GameObject* object = nullptr;
    Behaviour* component = nullptr;
  };
  struct Pending {
    std::string id;
    std::function<bool(GameObject*, Behaviour*)> assign;
    std::string expected;
    std::string where;
  };
  std::string Where() const;

  World& world_;
  std::string file_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
  std::unordered_map<std::string, Target> ids_;
  std::vector<Pending> pending_;
};

// Source objects and their copies, so that references inside a copied tree point into the copy.
class CloneMap {
 public:
  void Add(const Object* source, Object* copy) { map_[source] = copy; }
  Object* Find(const Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace platform
