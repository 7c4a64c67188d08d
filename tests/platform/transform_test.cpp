#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/test_world.h"

using platform::quat;
using platform::TestWorld;
using platform::Transform;
using platform::vec3;

namespace {

void ExpectNear(vec3 a, vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void ExpectSameRotation(quat a, quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// The world rotation and scale made the long way, from every ancestor's local ones.
quat RotationThroughAncestors(const Transform& t) {
  quat r = t.localRotation();
  for (const Transform* p = t.parent(); p; p = p->parent()) r = p->localRotation() * r;
  return r;
}
vec3 ScaleThroughAncestors(const Transform& t) {
  vec3 s = t.localScale();
  for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale();
  return s;
}

void ExpectWorldPoseOfAncestors(const Transform& t) {
  ExpectSameRotation(t.rotation(), RotationThroughAncestors(t));
  ExpectNear(t.lossyScale(), ScaleThroughAncestors(t));
}

// A child's world rotation and scale, read once and kept, follow every later change above it.
TEST(Transforms, WorldRotationAndScaleFollowAMovedParentAndANewParent) {
  TestWorld world(TestWorld::Quiet());
  Transform& root = world.CreateObject("Root").transform();
  Transform& arm = world.CreateObject("Arm").transform();
  Transform& hand = world.CreateObject("Hand").transform();
  Transform& other = world.CreateObject("Other").transform();
  arm.SetParent(&root, false);
  hand.SetParent(&arm, false);
  hand.SetLocalRotation(platform::math::Euler(0, 30, 0));
  arm.SetLocalScale(vec3(2, 1, 1));
  other.SetLocalRotation(platform::math::Euler(0, 0, 45));
  other.SetLocalScale(vec3(1, 3, 1));
  ExpectWorldPoseOfAncestors(hand);

  root.SetLocalRotation(platform::math::Euler(90, 0, 0));  // the grandparent turns
  ExpectWorldPoseOfAncestors(hand);
  arm.SetLocalScale(vec3(1, 1, 4));  // the parent grows
  ExpectWorldPoseOfAncestors(hand);
  root.SetRotation(platform::math::Euler(0, 60, 0));
  ExpectSameRotation(hand.rotation(), platform::math::Euler(0, 60, 0) * platform::math::Euler(0, 30, 0));

  quat before = hand.rotation();
  vec3 scaleBefore = hand.lossyScale();
  hand.SetParent(&other);  // keeps its world pose, under a turned and stretched parent
  ExpectSameRotation(hand.rotation(), before);
  ExpectNear(hand.lossyScale(), scaleBefore);
  ExpectWorldPoseOfAncestors(hand);
  other.SetLocalRotation(platform::math::Euler(0, 0, 0));
  ExpectWorldPoseOfAncestors(hand);

  hand.SetParent(nullptr, false);  // to the top: its local pose is its world pose
  ExpectSameRotation(hand.rotation(), hand.localRotation());
  ExpectNear(hand.lossyScale(), hand.localScale());
  ExpectNear(hand.forward(), hand.localRotation() * platform::axis::forward);
}

// Counts what its transform tells it.
struct Listening : platform::TransformWatcher {
  int heard = 0;
  void TransformChanged() override { ++heard; }
};

// Setting a pose a transform already holds, as a bot turning to where it faces does each frame, tells nobody
// and leaves the poses below it as they were; the smallest real change still reaches the child and its watchers.
TEST(Transforms, ASetToThePoseHeldChangesNothingAndTheSmallestChangeStillReachesTheChildren) {
  TestWorld world(TestWorld::Quiet());
  Transform& body = world.CreateObject("Body").transform();
  Transform& hand = world.CreateObject("Hand").transform();
  hand.SetParent(&body, false);
  const vec3 at(1, 2, 3), target(4, 2, 9);
  const quat handTurn = platform::math::Euler(10, 20, 30);
  auto pose = [&] {
    body.SetPosition(at);
    body.LookAt(target);
    body.SetLocalScale(vec3(1, 2, 1));
    hand.SetLocalPosition(vec3(0, 1, 0));
    hand.SetRotation(handTurn);
  };
  pose();
  Listening listening;
  hand.Watch(listening);
  vec3 handAt = hand.position();
  uint64_t handPose = hand.poseVersion();

  pose();
  body.SetPositionAndRotation(body.position(), body.rotation());
  EXPECT_EQ(listening.heard, 0);
  EXPECT_EQ(hand.poseVersion(), handPose);

  body.SetPosition(at + vec3(0, 0, 1e-3f));
  EXPECT_EQ(listening.heard, 1);
  EXPECT_NE(hand.poseVersion(), handPose);
  ExpectNear(hand.position(), handAt + vec3(0, 0, 1e-3f));
  body.LookAt(target + vec3(1, 0, 0));
  EXPECT_EQ(listening.heard, 2);
  ExpectSameRotation(hand.rotation(), body.rotation() * hand.localRotation());
  hand.Unwatch(listening);
}

// Several watchers of one transform (an object's colliders) are told in the order they began to watch; one
// leaving, from any place in the list, leaves the others told; a copy watches nothing until made to.
TEST(Transforms, EachWatcherIsToldInOrderUntilItLeavesAndACopyIsToldNothing) {
  TestWorld world(TestWorld::Quiet());
  Transform& body = world.CreateObject("Body").transform();
  std::vector<int> told;
  struct Noting : platform::TransformWatcher {
    std::vector<int>* told = nullptr;
    int id = 0;
    void TransformChanged() override { told->push_back(id); }
  };
  Noting watchers[4];
  for (int i = 0; i < 4; ++i) {
    watchers[i].told = &told;
    watchers[i].id = i;
    body.Watch(watchers[i]);
  }
  float x = 0;
  auto move = [&] {
    told.clear();
    (void)body.position();
    body.SetLocalPosition(vec3(x += 1, 0, 0));
    return told;
  };
  EXPECT_EQ(move(), (std::vector<int>{0, 1, 2, 3}));
  // Assigned over while it watches (a component's fields copied onto it), a watcher keeps its place.
  Noting spare;
  spare.told = &told;
  spare.id = 1;
  watchers[1] = spare;
  Noting copy = watchers[1];
  copy.id = 9;
  EXPECT_EQ(move(), (std::vector<int>{0, 1, 2, 3}));
  const std::pair<int, std::vector<int>> leaving[] = {{1, {0, 2, 3}}, {3, {0, 2}}, {0, {2}}, {2, {}}};
  for (const auto& [leaves, left] : leaving) {
    body.Unwatch(watchers[leaves]);
    EXPECT_EQ(move(), left) << "after " << leaves << " left";
  }
  body.Watch(watchers[1]);
  body.Watch(copy);
  EXPECT_EQ(move(), (std::vector<int>{1, 9}));
  body.Unwatch(watchers[1]);
  body.Unwatch(copy);
}

// Marking a subtree skips children no one has read since the last mark; a read in between, in any order and
// after a move to another parent, must still bring each grandchild the next move.
TEST(Transforms, EveryMoveReachesAGrandchildHoweverOftenItIsReadBetween) {
  TestWorld world(TestWorld::Quiet());
  Transform& body = world.CreateObject("Body").transform();
  Transform& arm = world.CreateObject("Arm").transform();
  Transform& hand = world.CreateObject("Hand").transform();
  Transform& other = world.CreateObject("Other").transform();
  arm.SetParent(&body, false);
  hand.SetParent(&arm, false);
  arm.SetLocalPosition(vec3(0, 1, 0));
  hand.SetLocalPosition(vec3(0, 0, 1));
  Listening listening;
  hand.Watch(listening);

  struct Step {
    Transform* moved;
    vec3 to;
    bool readArmFirst;
    bool readHand;
  };
  const Step steps[] = {
      {&body, vec3(1, 0, 0), false, true},  {&body, vec3(2, 0, 0), false, false}, {&body, vec3(3, 0, 0), false, true},
      {&body, vec3(4, 0, 0), true, false},  {&body, vec3(5, 0, 0), false, true},  {&arm, vec3(0, 2, 0), false, true},
      {&body, vec3(6, 0, 0), true, true},   {&other, vec3(0, 0, 7), false, true},
  };
  // The hand's watcher hears of a move once the hand was read after the last one it heard of.
  (void)hand.position();
  bool handRead = true;
  for (const Step& step : steps) {
    int heard = listening.heard;
    if (step.moved == &other) arm.SetParent(&other, false);
    if (step.readArmFirst) (void)arm.position();
    step.moved->SetLocalPosition(step.to);
    EXPECT_EQ(listening.heard > heard, handRead) << "move to " << step.to.x << "," << step.to.y << "," << step.to.z;
    handRead = step.readHand;
    if (step.readHand) ExpectNear(hand.position(), arm.parent()->position() + arm.localPosition() + vec3(0, 0, 1));
  }
  ExpectNear(hand.position(), vec3(0, 2, 8));
  hand.Unwatch(listening);
}

// The world matrix, rotation and scale of every transform in a random tree, read in a random order after random
// changes anywhere in it, are exactly the full products of its parent's and its own.
TEST(Transforms, EveryWorldPoseIsTheFullProductDownItsAncestors) {
  TestWorld world(TestWorld::Quiet());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-5, 5), angle(-180, 180), scale(-2, 3);
  std::vector<Transform*> tree;
  for (int i = 0; i < 24; ++i) {
    Transform& t = world.CreateObject("Node").transform();
    if (i > 0) t.SetParent(tree[std::uniform_int_distribution<size_t>(0, tree.size() - 1)(random)], false);
    tree.push_back(&t);
  }
  auto plain = [&](auto& self, const Transform& t) -> glm::mat4 {
    glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1), t.localScale());
    return t.parent() ? self(self, *t.parent()) * local : local;
  };
  auto plainRotation = [&](auto& self, const Transform& t) -> quat {
    return t.parent() ? self(self, *t.parent()) * t.localRotation() : t.localRotation();
  };
  auto plainScale = [&](auto& self, const Transform& t) -> vec3 {
    return t.parent() ? self(self, *t.parent()) * t.localScale() : t.localScale();
  };
  for (int round = 0; round < 200; ++round) {
    for (int changes = round % 4; changes >= 0; --changes) {
      Transform& t = *tree[std::uniform_int_distribution<size_t>(0, tree.size() - 1)(random)];
      switch (round % 3) {
        case 0: t.SetLocalPosition(vec3(coordinate(random), coordinate(random), coordinate(random))); break;
        case 1: t.SetLocalRotation(platform::math::Euler(angle(random), angle(random), angle(random))); break;
        default: t.SetLocalScale(vec3(scale(random), scale(random), scale(random))); break;
      }
    }
    for (int reads = 0; reads < 4; ++reads) {
      const Transform& t = *tree[std::uniform_int_distribution<size_t>(0, tree.size() - 1)(random)];
      ASSERT_EQ(t.localToWorldMatrix(), plain(plain, t)) << "round " << round;
      ASSERT_EQ(t.rotation(), plainRotation(plainRotation, t)) << "round " << round;
      ASSERT_EQ(t.lossyScale(), plainScale(plainScale, t)) << "round " << round;
    }
  }
}

}  // namespace
