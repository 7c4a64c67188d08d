/*
 * Loads model files and checks both the data read from them and the objects built from it. The
 * loading tests look at counts, winding and the error lines for broken files. The tree tests
 * instantiate a template whose MeshRenderer turns the model's nodes into child objects, then copy
 * it or destroy a node and check which objects the renderer finds by name afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/model.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform {
namespace {

constexpr const char* kHumanoid = "resources/Models/Humanoid";

// Compares the distance between the points, so the tolerance covers all three axes together.
void ExpectNear(vec3 actual, vec3 expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f) << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST(ModelLoading, TheHumanoidBringsItsSkinClipsAndTexture) {
  TestWorld world;
  Ref<Model> model = world.resources().LoadContent<Model>(kHumanoid);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->nodes.size(), 14u) << "the body and 13 bones";
  ASSERT_EQ(model->skins.size(), 1u);
  EXPECT_EQ(model->skins[0].joints.size(), 13u);
  ASSERT_EQ(model->meshes.size(), 1u);
  // 36 indices, or 12 triangles, for each of the 13 joints.
  EXPECT_EQ(model->meshes[0].indices.size(), 13u * 36u);
  ASSERT_EQ(model->materials.size(), 1u);
  // The texture is an index into the model's textures, and the lines below rely on it being 0.
  ASSERT_EQ(model->materials[0].texture, 0);
  EXPECT_EQ(model->textures[0]->width, 4);
  EXPECT_EQ(model->textures[0]->rgba[0], 230) << "the skin cell, decoded";
  ASSERT_TRUE(model->Clip("run"));
  EXPECT_FLOAT_EQ(model->Clip("run")->length, 0.8f);
  EXPECT_FLOAT_EQ(model->Clip("wave")->length, 1.0f);
  EXPECT_FALSE(model->Clip("dance"));

  // The file's left (+X) is the world's left (-X); its front stays +Z; fronts wind as the renderer's shapes.
  const ModelMesh& mesh = model->meshes[0];
  // The cross product of two edges must point to the same side as the vertex normal. Mirroring an
  // axis turns each triangle's winding round, so a loader that flips X without also reversing the
  // index order fails here.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const ModelVertex& a = mesh.vertices[mesh.indices[i]];
    vec3 ab = mesh.vertices[mesh.indices[i + 1]].position - a.position;
    vec3 ac = mesh.vertices[mesh.indices[i + 2]].position - a.position;
    ASSERT_GT(glm::dot(glm::cross(ab, ac), a.normal), 0) << "triangle " << i / 3;
  }
}

TEST(ModelLoading, ABrokenFileIsAnErrorLineNamingIt) {
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"Broken", "Broken.glb: not a glTF binary"},
                        Case{"BadJoint", "BadJoint.glb: mesh of node \"Body\" names a joint its skin does not have"},
                        Case{"ShortBuffer", "ShortBuffer.glb: mesh \"Body\": accessor 0 reaches past its buffer"}}) {
    TestWorld world;
    EXPECT_FALSE(world.resources().LoadContent<Model>(std::string("tests/models/") + c.file)) << c.file;
    // Stops the test here if nothing was logged, as back() on an empty list is undefined.
    ASSERT_FALSE(world.log().lines().empty()) << c.file;
    EXPECT_TRUE(world.log().lines().back().error);
    EXPECT_NE(world.log().lines().back().text.find(c.says), std::string::npos) << world.log().lines().back().text;
  }
  TestWorld world;
  EXPECT_FALSE(world.resources().LoadContent<Model>("tests/models/Missing"));
}

TEST(ModelTree, TheNodesBecomeObjectsInTheRestPoseOnceEvenWhenCopied) {
  TestWorld world;
  auto soldier = world.resources().LoadContent<Template>("tests/models/Soldier");
  ASSERT_TRUE(soldier);
  GameObject& a = world.Instantiate(*soldier, vec3(10, 0, 0), kIdentity);
  Transform* head = a.transform().Find("Hips/Spine/Chest/Neck/Head");
  ASSERT_TRUE(head);
  EXPECT_EQ(a.GetComponent<MeshRenderer>()->FindBone("Head"), head);
  // The instance stands at x = 10, so the head's world position also shows that the nodes hang
  // under it and move with it.
  ExpectNear(head->position(), {10, 1.58f, 0}, "head");
  // The left shoulder lies towards -X: 10 - 0.2 = 9.8.
  ExpectNear(a.transform().Find("Hips/Spine/Chest/Shoulder.L")->position(), {10 - 0.2f, 1.45f, 0}, "left shoulder");

  // The source already has its node objects, and they are copied with it. The copy's renderer has
  // to take those over; building its own set as well would leave more than two children.
  GameObject& b = world.Instantiate(a);
  EXPECT_EQ(b.transform().childCount(), 2) << "the copy's renderer finds the copied nodes";
  EXPECT_NE(b.GetComponent<MeshRenderer>()->FindBone("Head"), head);
  EXPECT_FALSE(a.GetComponent<MeshRenderer>()->FindBone("Tail"));
}

TEST(ModelTree, ANodeDestroyedAnywhereIsMadeAgainUnderItsParentAndTheOthersAreKept) {
  // These cover a node near the top of the skeleton, one in the middle, the end of a chain and one
  // in a leg.
  for (const char* destroyed : {"Hips", "Chest", "Head", "Shin.L"}) {
    SCOPED_TRACE(destroyed);
    TestWorld world;
    auto soldier = world.resources().LoadContent<Template>("tests/models/Soldier");
    ASSERT_TRUE(soldier);
    GameObject& root = world.Instantiate(*soldier, vec3(0), kIdentity);
    Ref<MeshRenderer> renderer = root.GetComponent<MeshRenderer>();
    const Model& model = *renderer->model;
    const int gone = model.FindNode(destroyed);
    ASSERT_GE(gone, 0);
    // Walks up the parents, starting with the node itself, until it meets the destroyed one or
    // runs out at a negative index. With Chest destroyed, Head is below it by way of Neck, while
    // Hips is not.
    auto below = [&](int n) {
      for (; n >= 0; n = model.nodes[n].parent)
        if (n == gone) return true;
      return false;
    };
    std::vector<Ref<Transform>> before;
    // Filled in the order of the model's nodes, so before[i] belongs to nodes[i]. The handles read
    // as none once their object is destroyed, which is how the old objects are told from new ones.
    for (const ModelNode& n : model.nodes) before.emplace_back(renderer->FindBone(n.name));
    world.Destroy(before[gone]->gameObject());
    world.StepFrames(1);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
      const ModelNode& n = model.nodes[i];
      Transform* bone = renderer->FindBone(n.name);
      ASSERT_TRUE(bone) << n.name;
      // The lookup by index must give the same object as the lookup by name, or poses would go to
      // a node that is no longer the one in use.
      EXPECT_EQ(renderer->modelTree()->boundNode(static_cast<int>(i)), bone) << n.name << ", to a pose pass";
      // A node without a parent in the model hangs directly under the instance's root.
      EXPECT_EQ(bone->parent(), n.parent < 0 ? &root.transform() : renderer->FindBone(model.nodes[n.parent].name)) << n.name;
      // The destroyed node took everything below it along, so those handles must be empty; all the
      // others must still be the very same objects, not new ones of the same name.
      if (below(static_cast<int>(i)))
        EXPECT_FALSE(before[i]) << n.name << " went with it";
      else
        EXPECT_EQ(before[i].get(), bone) << n.name << " is kept";
    }
  }
}

}  // namespace
}  // namespace platform
