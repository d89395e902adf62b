/*
 * Checks transforms against values worked out by hand: world values through a parent, reparenting,
 * Euler angles and aiming. Objects are created in the current scene, moved through their
 * transforms and read back within a small tolerance, since the results come from floating-point
 * arithmetic. Angles are in degrees, and a positive turn about Z takes +X towards +Y.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using engine::Scene;
using engine::SceneObject;
using engine::Space;
using engine::Transform;

namespace
{
class TransformTest : public EngineFixture
{
};

// Compares each component by absolute difference. Angles are not wrapped, so 359.99 is not near 0
// and the expected angle must be given in the form the getter returns.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTest, WorldValuesFollowTheParentChain)
{
    SceneObject* parent = Scene::Current().CreateObject("parent");
    SceneObject* child = Scene::Current().CreateObject("child", parent);
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    // Scale applies first, then rotation, then translation: local (1,0,0) becomes (2,0,0), then
    // (0,2,0), then (10,2,0).
    child->GetTransform().SetLocalPosition({1, 0, 0});

    // Rotating +90 about Z turns +X into +Y.
    ExpectNear(child->GetTransform().Position(), {10, 2, 0});
    ExpectNear(child->GetTransform().LossyScale(), glm::vec3(2.0f));
    ExpectNear(child->GetTransform().EulerAngles(), {0, 0, 90});

    // Cached world matrices notice a parent that moves later.
    parent->GetTransform().SetLocalPosition({0, 0, 0});
    ExpectNear(child->GetTransform().Position(), {0, 2, 0});

    // The parent now sits at the origin with scale 2, so world z 4 is stored as local z 2.
    child->GetTransform().SetPosition({0, 0, 4});
    ExpectNear(child->GetTransform().LocalPosition(), {0, 0, 2});
    ExpectNear(child->GetTransform().InverseTransformPoint({0, 0, 4}), {0, 0, 0});
    // (1,1,0) is scaled to (2,2,0) and turned to (-2,2,0). The direction below is turned but not
    // scaled, so its length stays 1.
    ExpectNear(parent->GetTransform().TransformPoint({1, 1, 0}), {-2, 2, 0});
    ExpectNear(parent->GetTransform().TransformDirection({1, 0, 0}), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues)
{
    SceneObject* holder = Scene::Current().CreateObject("holder");
    holder->GetTransform().SetLocalPosition({5, 5, 0});
    holder->GetTransform().SetLocalEulerAngles({0, 0, 45});
    for (bool keepWorld : {true, false})
    {
        SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
        SceneObject* item = Scene::Current().CreateObject("item");
        item->GetTransform().SetLocalPosition({1, 2, 3});
        item->SetParent(holder, keepWorld);
        if (keepWorld)
        {
            // The holder is turned by 45 degrees, so keeping the world angles at 0 needs a changed
            // local rotation.
            ExpectNear(item->GetTransform().Position(), {1, 2, 3});
            ExpectNear(item->GetTransform().EulerAngles(), {0, 0, 0});
        }
        else
        {
            ExpectNear(item->GetTransform().LocalPosition(), {1, 2, 3});
            ExpectNear(item->GetTransform().EulerAngles(), {0, 0, 45});
        }
        item->SetParent(nullptr, true);
        EXPECT_EQ(item->Parent(), nullptr);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip)
{
    const glm::vec3 cases[] = {
        {0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30}, {45, 300, 120}, {80, 10, 350},
    };
    for (const glm::vec3& angles : cases)
    {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(angles));
        // Compared as rotations: the same turn may come back as other angles near the poles.
        const glm::quat a = Transform::EulerToQuat(angles);
        const glm::quat b = Transform::EulerToQuat(back);
        // q and -q are the same rotation, so the dot product may be near 1 or -1; hence the
        // absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i)
        {
            // The range is half open: 0 is allowed, 360 is not.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Reads never give negative angles.
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({0, 0, -90})), {0, 0, 270});
}

TEST_F(TransformTest, RotateAndLookAt)
{
    SceneObject* object = Scene::Current().CreateObject("o");
    Transform& transform = object->GetTransform();
    ExpectNear(transform.Forward(), {0, 0, -1});
    transform.Rotate({0, 0, 1}, 90.0f);
    ExpectNear(transform.Right(), {0, 1, 0});
    // Both turns are about Z, so local and world space agree here. Together they make 180 degrees,
    // taking Right from +X to -X.
    transform.Rotate({0, 0, 1}, 90.0f, Space::World);
    ExpectNear(transform.Right(), {-1, 0, 0});

    transform.SetPosition({0, 0, 10});
    transform.LookAt({0, 0, 0});
    ExpectNear(transform.Forward(), {0, 0, -1});
    ExpectNear(transform.Up(), {0, 1, 0});
    transform.LookAt({10, 0, 10});
    ExpectNear(transform.Forward(), {1, 0, 0});
    // Straight down the up axis still gives a valid rotation.
    transform.LookAt({0, -5, 10});
    // The view direction is parallel to the world up axis, where a cross product of the two would
    // be zero.
    ExpectNear(transform.Forward(), {0, -1, 0});

    // glm::quat takes w first, so this is the identity and clears the rotation left by LookAt().
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    transform.SetPosition({1, 0, 0});
    transform.RotateAround({0, 0, 0}, {0, 0, 1}, 90.0f);
    ExpectNear(transform.Position(), {0, 1, 0});
}

} // namespace
