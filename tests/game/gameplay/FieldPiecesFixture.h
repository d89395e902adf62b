#pragma once

#include "data/ConstData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CircleItem.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/OneCircleData.h"
#include "tests/game/gameplay/FieldControlFixture.h"

#include <string>

// The field controller and launcher of FieldControlFixture, with the shipped glass materials and a
// ring slot to build rings in.
class FieldPiecesFixture : public FieldControlFixture
{
protected:
    void SetUp() override
    {
        FieldControlFixture::SetUp();
        BuildField(10);
        control->material_model = {"GlassUnbreakable", "GlassPlain",   "GlassColour0", "GlassColour1",
                                   "GlassColour2",     "GlassColour3", "GlassGold"};
        control->IniGlassMaterial();
    }

    void TearDown() override
    {
        ArcItem::startArcBreak = nullptr;
        ArcItem::startGoldBreak = nullptr;
        FieldControlFixture::TearDown();
    }

    // A ring object under a field root 4 units above the launcher, built from a ring text and opened.
    CircleItem* MakeRing(int ring, const std::string& text, ShapeTypeEnum shape = ShapeTypeEnum::Circle,
                         float speed = 0.0f, float speedAdd = 1.0f, int rotationY = 0)
    {
        if (field == nullptr)
        {
            field = engine::Scene::Current().CreateObject("Field");
            field->GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
        }
        engine::SceneObject* object = engine::Scene::Current().CreateObject("circle_" + std::to_string(ring), field);
        // As the controller leaves a ring slot: closed (scale 0) and hidden while it is built.
        object->GetTransform().SetLocalScale(glm::vec3(0.0f));
        object->SetActive(false);
        auto* item = object->AddComponent<CircleItem>();
        item->CreateNewLevel(ring, OneCircleData(speed, speedAdd, text, static_cast<int>(shape), rotationY, 1, ring - 1));
        item->DoOpen();
        object->SetActive(true);
        return item;
    }

    // A ball of the launcher's kind, flying, named so arcs and the centre take it.
    C3Ball* MakeBall(PropBreakType kind = PropBreakType::None)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject("ball_test");
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        object->AddComponent<engine::SphereCollider>()->radius = 0.08f;
        auto* ball = object->AddComponent<C3Ball>();
        ball->balltype = kind;
        return ball;
    }

    engine::SceneObject* field = nullptr;
};
