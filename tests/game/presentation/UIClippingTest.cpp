/*
 * Builds small UI trees under the fixture's root and checks the clip rectangle that reaches the
 * material of a model or a particle system. Both tests add the clip component, run a layout pass,
 * step some frames and then compare the material values with the mask's world corners. Layout
 * comes before the frames so that the components work from settled corners.
 */
#include "game/framework/PanelFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "presentation/UIClipable3DObject.h"

#include <gtest/gtest.h>

namespace
{
using Meravine::Components::ParticleUIMask;
using Meravine::Components::UIClipable3DObject;

class UIClippingTest : public PanelFixture
{
protected:
    engine::SceneObject* Element(const std::string& name, glm::vec2 size, engine::SceneObject* parent)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(name, parent);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return object;
    }

    // The material goes in as the shared one, so two models can hold the same instance and a test
    // can tell a private copy from the common one.
    static engine::MeshRenderer* Model(engine::SceneObject* parent, const std::shared_ptr<engine::Material>& material)
    {
        engine::SceneObject* model = engine::Scene::Current().CreateObject("Model", parent);
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }
};

TEST_F(UIClippingTest, ModelsInsideAMaskAreClippedToItsRectangleAndNoOtherCopyIs)
{
    engine::SceneObject* list = Element("List", {200, 100}, root);
    list->AddComponent<engine::RectMask>();
    engine::SceneObject* cell = Element("Cell", {80, 80}, list);
    const auto shared = std::make_shared<engine::Material>("Ringshot/Unlit");
    engine::MeshRenderer* inside = Model(cell, shared);
    engine::MeshRenderer* elsewhere = Model(root, shared);
    auto* clip = cell->AddComponent<UIClipable3DObject>();
    engine::UISystem::LayoutAll();
    Step(2);

    ASSERT_EQ(clip->ParentMask(), list->GetComponent<engine::RectMask>());
    const auto corners = list->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Kept for the rest of the test: the later checks read this same instance, so the component
    // has to go on updating it instead of swapping in a new copy.
    const std::shared_ptr<engine::Material> own = inside->GetMaterial();
    EXPECT_TRUE(own->IsKeywordEnabled("ENABLE_CLIP_RECT"));
    // Corner 0 holds the lower x and y and corner 2 the upper ones, so the vector reads min x, min
    // y, max x, max y.
    EXPECT_EQ(own->GetVector("_ClipRect"), glm::vec4(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
    EXPECT_FALSE(elsewhere->GetSharedMaterial()->IsKeywordEnabled("ENABLE_CLIP_RECT"))
        << "the same material on a model outside the list stays whole";

    // Scrolled: the rectangle follows the mask; taken out of the list: no clipping.
    list->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 50.0f});
    engine::UISystem::LayoutAll();
    Step(1);
    const auto moved = list->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_EQ(own->GetVector("_ClipRect").y, moved[0].y);
    // No layout pass follows, so a single frame must be enough to notice the new parent, drop the
    // mask and switch the keyword off.
    cell->SetParent(root);
    Step(1);
    EXPECT_EQ(clip->ParentMask(), nullptr);
    EXPECT_FALSE(own->IsKeywordEnabled("ENABLE_CLIP_RECT"));
}

TEST_F(UIClippingTest, ParticlesUnderAParticleMaskGetItsWorldRectangle)
{
    engine::SceneObject* area = Element("Area", {300, 120}, root);
    engine::SceneObject* sparks = engine::Scene::Current().CreateObject("Sparks", area);
    auto* system = sparks->AddComponent<engine::ParticleSystem>();
    system->SetSharedMaterial(std::make_shared<engine::Material>("Ringshot/Particle"));
    auto* mask = area->AddComponent<ParticleUIMask>();
    engine::UISystem::LayoutAll();
    Step(2);
    const auto corners = area->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // The mask publishes the rectangle as one vector, while the particle material receives it as
    // separate floats.
    EXPECT_EQ(mask->corners, glm::vec4(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
    const std::shared_ptr<engine::Material> own = system->GetMaterial();
    EXPECT_EQ(own->GetFloat("_MinX"), corners[0].x);
    EXPECT_EQ(own->GetFloat("_MaxY"), corners[2].y);
}
} // namespace
