/*
 * Exercises cameras, mesh renderers, particle systems and trails as components on scene objects,
 * without reading back any pixels. Each test builds objects in the current scene and either
 * queries a component at once or steps the engine so that the components start and update. What a
 * renderer would draw is checked through the list of draw items that Submit fills. Materials and
 * meshes are held by shared pointers, so many checks compare identity, to tell sharing from
 * copying.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Templates.h"
#include "support/EngineFixture.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

using namespace engine;

namespace
{
// Adds a camera helper to the engine fixture. The camera is left without a rotation and so looks
// down -Z, which is why the tests place it at a positive z with the origin ahead.
class RenderComponentTest : public EngineFixture
{
protected:
    Camera* MakeCamera(const glm::vec3& position)
    {
        SceneObject* object = Scene::Current().CreateObject("Camera");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<Camera>();
    }
};
} // namespace

TEST_F(RenderComponentTest, ScreenPointsAndRaysAgree)
{
    Camera* camera = MakeCamera({0, 0, 10});
    RenderTexture screen(576, 1024);
    // The target texture sets the pixel size, so the centre of the view is half of 576 by 1024.
    // The z of a screen point is the distance ahead of the camera, 10 here.
    camera->targetTexture = &screen;
    camera->fieldOfView = 60.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 288.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 512.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Up in the world is up on the screen (smaller y, the origin is the top left).
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 0}).y, 512.0f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 288.0f);
    // 60 degrees high: the top edge of the view at distance 10 is tan(30) * 10 up.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 0}).y, 0.0f, 1e-2f);

    // The points lie off-centre on both axes and at different depths, so swapped axes or a wrong
    // flip of y would show. The orthographic case needs a ray whose origin moves with the pixel.
    const struct
    {
        ProjectionKind projection;
        glm::vec3 point;
    } cases[] = {{ProjectionKind::Perspective, {1.5f, -2.0f, 1.0f}},
                 {ProjectionKind::Perspective, {-3.0f, 4.0f, -5.0f}},
                 {ProjectionKind::Orthographic, {2.0f, 1.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        camera->projection = c.projection;
        const glm::vec3 screen = camera->WorldToScreenPoint(c.point);
        // The depth kept in z is what makes the way back possible, since a pixel alone fixes just
        // a line.
        EXPECT_NEAR(glm::length(camera->ScreenToWorldPoint(screen) - c.point), 0.0f, 1e-3f);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        const glm::vec3 toPoint = c.point - ray.origin;
        // A zero cross product means the ray is parallel to the direction of the point, which also
        // holds for a ray pointing away. The dot product below rules that out.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.0f, 1e-3f);
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
    }
}

TEST_F(RenderComponentTest, ViewportRectAndTargetTextureSetTheScreen)
{
    Camera* camera = MakeCamera({0, 0, 10});
    RenderTexture target(200, 100, true);
    camera->targetTexture = &target;
    camera->viewportRect = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half
    // The rectangle is given in fractions of the target: half of 200 by all of 100. Screen points
    // still count from the corner of the whole target, so the centre of the view is at 100 + 50 =
    // 150.
    EXPECT_EQ(camera->PixelSize(), glm::vec2(100, 100));
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 150.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(camera->ScreenPointToRay({150, 50}).direction.z, -1.0f, 1e-5f);
}

TEST_F(RenderComponentTest, LayerMaskAndMainCamera)
{
    Camera* far = MakeCamera({0, 0, 10});
    Camera* near = MakeCamera({0, 0, 5});
    far->depth = 2.0f;
    near->depth = -1.0f;
    // With no camera flagged, the one of depth -1 is main although it was created second. The flag
    // then outweighs depth, and a flagged camera on an inactive object no longer counts.
    EXPECT_EQ(Camera::Main(), near);
    far->isMain = true;
    EXPECT_EQ(Camera::Main(), far);
    far->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), near);

    near->cullingMask = (1u << 3) | (1u << 8);
    EXPECT_TRUE(near->SeesLayer(3));
    EXPECT_FALSE(near->SeesLayer(0));
    // Shifting a 32-bit value by 32 is undefined in C++, so a layer past the last bit has to be
    // answered without testing the mask.
    EXPECT_FALSE(near->SeesLayer(32));
}

TEST_F(RenderComponentTest, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone)
{
    auto shared = std::make_shared<Material>("Ringshot/Unlit");
    shared->SetColor("_Color", {1, 0, 0, 1});
    SceneObject* a = Scene::Current().CreateObject("A");
    SceneObject* b = Scene::Current().CreateObject("B");
    auto* first = a->AddComponent<MeshRenderer>();
    auto* second = b->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first call replaces the renderer's shared material with a private copy, and later calls
    // return that same copy. Colour changes made through it leave the other renderer alone.
    auto own = first->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(first->GetMaterial(), own);
    EXPECT_EQ(first->GetSharedMaterial(), own); // the renderer now uses its copy
    own->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(second->GetSharedMaterial(), shared);
    // Setting a shared material again drops the copy.
    first->SetSharedMaterial(shared);
    EXPECT_EQ(first->GetSharedMaterial(), shared);
    // An index outside the material list gives null and makes no copy to write to.
    EXPECT_EQ(first->GetMaterial(-1), nullptr);
}

TEST_F(RenderComponentTest, SubmitDrawsEachMaterialOnItsSubmesh)
{
    const Mesh quad = Primitives::Quad();
    const Mesh cube = Primitives::Cube();
    // Passing false keeps the quad and the cube as submeshes 0 and 1.
    auto mesh = std::make_shared<Mesh>(Mesh::Combine({{&quad, glm::mat4(1.0f)}, {&cube, glm::mat4(1.0f)}}, false));
    auto* renderer = Scene::Current().CreateObject("R")->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    auto red = std::make_shared<Material>("Ringshot/Unlit");
    auto glass = std::make_shared<Material>("Custom/MyGlassLow");
    // Three materials meet two submeshes. Material i goes to submesh i until the submeshes run
    // out, so indices 0, 1 and 2 draw 0, 1 and 1.
    renderer->SetSharedMaterials({red, glass, glass});
    std::vector<DrawItem> items;
    renderer->Submit(CameraView{}, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].submesh, 0);
    EXPECT_EQ(items[1].submesh, 1);
    EXPECT_EQ(items[2].submesh, 1); // an extra material draws the last submesh again
    EXPECT_EQ(items[1].queue, RenderQueue::Transparent);
}

TEST_F(RenderComponentTest, TemplatesNameMeshesAndMaterials)
{
    auto glass = std::make_shared<Material>("Custom/MyGlassLow");
    Material::Register("TestGlass", glass);
    // In the JSON library's brace form a list of pairs that start with a string becomes an object,
    // and other lists become arrays. The burst starts with a number, so it stays an array of time
    // and count.
    const nlohmann::json document = {
        {"name", "Arc"},
        {"components",
         {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}, {"material", "TestGlass"}, {"sortingOrder", 2}}}},
          {{"type", "Camera"}, {"fields", {{"orthographic", true}, {"orthographicSize", 3.5}, {"bloom", true},
                                            {"postEffects", true}, {"bloomIntensity", 1.5}, {"depth", 4}}}},
          {{"type", "ParticleSystem"},
           {"fields", {{"maxParticles", 12}, {"startColour", "#FF0000FF"}, {"bursts", {{0.0, 3}}}, {"shape", 2}}}}}}};
    SceneObject* object = Templates::InstantiateJson(document, nullptr, "test");
    ASSERT_NE(object, nullptr);
    auto* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The template names its mesh and material by text, and loading resolves them to the very
    // objects the library and the register hold.
    EXPECT_EQ(renderer->GetMesh(), MeshLibrary::Find("Cube"));
    EXPECT_EQ(renderer->GetSharedMaterial(), glass);
    EXPECT_EQ(renderer->sortingOrder, 2);
    auto* camera = object->GetComponent<Camera>();
    // Template fields are flat, but they set nested or differently typed members: a true
    // "orthographic" becomes a projection kind, and "bloom" lands inside the post effects.
    EXPECT_EQ(camera->projection, ProjectionKind::Orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.5f);
    EXPECT_TRUE(camera->postEffects.enabled && camera->postEffects.bloom.enabled);
    EXPECT_FLOAT_EQ(camera->postEffects.bloom.intensity, 1.5f);
    auto* particles = object->GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->Settings().maxParticles, 12);
    EXPECT_EQ(particles->Settings().startColour, glm::vec4(1, 0, 0, 1));
    // The shape was given as the number 2, which is read as the enum value.
    EXPECT_EQ(particles->Settings().shape, EmitterShape::Circle);
    ASSERT_EQ(particles->Settings().bursts.size(), 1u);
    EXPECT_EQ(particles->Settings().bursts[0].count, 3);
    // Registered materials outlive the scene, so the test name is cleared for the tests that
    // follow.
    Material::ClearCache();
}

TEST_F(RenderComponentTest, ACloneSharesAMeshAndMaterialBuiltAtRunTime)
{
    auto mesh = std::make_shared<Mesh>(Primitives::Arc(1, 2, 0.3f, 0, 30));
    auto* renderer = Scene::Current().CreateObject("Arc")->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(std::make_shared<Material>("Custom/MyGlassLow"));
    // Makes the private copy first, so the clone is made from a renderer that already uses it.
    auto own = renderer->GetMaterial();
    own->SetFloat("_Transparency", 0.5f);

    SceneObject* copy = Templates::Clone(*renderer->GetObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMesh(), mesh);
    // The clone shares the private copy as well. A later change through that pointer therefore
    // shows on both objects.
    EXPECT_EQ(copied->GetSharedMaterial(), own);
}

TEST_F(RenderComponentTest, ParticleSystemPlaysOnStartAndStopsWithItsChildren)
{
    SceneObject* root = Scene::Current().CreateObject("Effect");
    SceneObject* child = Scene::Current().CreateObject("Sparks", root);
    auto* outer = root->AddComponent<ParticleSystem>();
    auto* inner = child->AddComponent<ParticleSystem>();
    // Must be set before the first step, since that is when systems start by themselves.
    inner->playOnAwake = false;
    for (ParticleSystem* system : {outer, inner})
    {
        system->Settings().emissionRate = 60.0f;
        system->Settings().startLifetime = {5.0f, 5.0f};
    }
    Step(30);
    EXPECT_TRUE(outer->IsEmitting());
    EXPECT_FALSE(inner->IsPlaying());
    // Thirty steps are half a second, so a rate of 60 per second gives about 30 births. The child
    // has stayed silent: starting by itself does not make a system start its children.
    EXPECT_NEAR(outer->ParticleCount(), 30, 2);

    // An explicit Play does reach the children, even one that was told not to start by itself.
    outer->Play();
    Step(30);
    EXPECT_GT(inner->ParticleCount(), 20);
    outer->Stop(true, true);
    EXPECT_EQ(outer->ParticleCount(), 0);
    EXPECT_EQ(inner->ParticleCount(), 0);
    // Calling by name through the registry returns true when the method was found, and it must act
    // like the direct call, children included.
    EXPECT_TRUE(TypeRegistry::Call(*outer, "Play"));
    EXPECT_TRUE(inner->IsEmitting());
}

TEST_F(RenderComponentTest, TrailFollowsItsObjectAndTimeZeroClears)
{
    SceneObject* ball = Scene::Current().CreateObject("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->Settings().time = 1.0f;
    trail->Settings().minVertexDistance = 0.1f;
    for (int i = 0; i < 20; ++i)
    {
        // Each step moves 0.2, twice the minimum distance, so every frame can leave a point.
        // Twenty frames last a third of a second, well within the trail time of one second.
        ball->GetTransform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_GT(trail->Ribbon().PointCount(), 10);
    std::vector<DrawItem> items;
    trail->Submit(CameraView{{0, 0, 10}}, items);
    EXPECT_EQ(items.size(), 1u);
    // Setting the time to zero clears the ribbon at once, without waiting for the next step.
    trail->SetTime(0.0f);
    EXPECT_EQ(trail->Ribbon().PointCount(), 0);
}
