#pragma once

#include "support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <glm/vec2.hpp>

// An empty scene with a root canvas on a 576 x 1024 screen (canvas points = screen points), and
// helpers to build elements and to touch the screen frame by frame.
class UIFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::UISystem::ResetPointers();
        engine::Canvas::SetScreenSizeOverride(glm::vec2(576.0f, 1024.0f));
        canvasObject = engine::Scene::Current().CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override
    {
        engine::Canvas::SetScreenSizeOverride(std::nullopt);
        engine::UISystem::ResetPointers();
        EngineFixture::TearDown();
    }

    // An element by its rect in canvas points (origin top left, y down), under the canvas root.
    engine::SceneObject* Element(const std::string& name, float x, float y, float width, float height,
                                 engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(name, parent ? parent : canvasObject);
        auto* rect = object->AddComponent<engine::RectTransform>();
        // Anchored at the parent's top-left corner, pivot top left.
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetSizeDelta({width, height});
        const glm::vec2 parentOrigin = parent ? parent->GetComponent<engine::RectTransform>()->CanvasRect().Min()
                                              : glm::vec2(0.0f);
        rect->SetAnchoredPosition({x - parentOrigin.x, -(y - parentOrigin.y)});
        return object;
    }
    engine::Image* AddImage(engine::SceneObject* object)
    {
        return object->AddComponent<engine::Image>();
    }
    // A button with an image; its clicks count into `clicks`.
    engine::Button* AddButton(engine::SceneObject* object, int& clicks)
    {
        AddImage(object);
        auto* button = object->AddComponent<engine::Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    static void Touch(engine::InputEvent::Type type, glm::vec2 at, int id = 0)
    {
        engine::InputEvent event;
        event.type = type;
        event.id = id;
        event.position = at;
        engine::Input::Inject(event);
    }
    static void Down(glm::vec2 at, int id = 0)
    {
        Touch(engine::InputEvent::Type::Down, at, id);
        Step();
    }
    static void MoveTo(glm::vec2 at, int id = 0)
    {
        Touch(engine::InputEvent::Type::Move, at, id);
        Step();
    }
    static void Up(glm::vec2 at, int id = 0)
    {
        Touch(engine::InputEvent::Type::Up, at, id);
        Step();
    }
    static void Tap(glm::vec2 at)
    {
        Down(at);
        Up(at);
    }
    // Down at `from`, moves in `steps` frames to `to`, up there.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 6)
    {
        Down(from);
        for (int i = 1; i <= steps; ++i)
        {
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        Up(to);
    }

    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
