/*
 * Shows a title by cloning an inactive line, and moves lines in and out with tweens. ShowLevel
 * sends the line held in curTitle out and makes the new clone current, while ClearShowLevel only
 * sends it out. An entering line gets its start state before it is activated, and a leaving line
 * is destroyed once its movetime has passed.
 */
#include "screens/GameTitle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void GameTitleItem::FadeTo(float alpha)
{
    // The lambdas copy this handle instead of capturing `this`, so a step that runs after the
    // label is gone does nothing.
    engine::Handle<engine::Text> label = text_name;
    if (!label)
    {
        return;
    }
    engine::Tween::To<float>([label] { return label ? label->GetColor().a : 0.0f; },
                             [label](float a) {
                                 if (label)
                                 {
                                     label->SetAlpha(a);
                                 }
                             },
                             alpha, movetime, label.Get());
}

void GameTitleItem::PlayEnter(const std::string& text)
{
    if (engine::Text* label = text_name.Get())
    {
        // Cleared before the object is activated below, so the new text does not flash at full
        // alpha.
        label->SetAlpha(0.0f);
        label->SetText(text);
    }
    rtrans = GetComponent<engine::RectTransform>();
    engine::RectTransform* rect = rtrans.Get();
    if (rect != nullptr)
    {
        // Starts at the enter offset, by default 150 to the right. The slide below ends at zero,
        // which makes the anchored origin the resting place.
        rect->SetAnchoredPosition({pos_enter.x, pos_enter.y});
    }
    GetObject()->SetActive(true);
    if (rect != nullptr)
    {
        engine::Handle<engine::RectTransform> handle = rtrans;
        engine::Tween::To<glm::vec2>([handle] { return handle ? handle->AnchoredPosition() : glm::vec2(0.0f); },
                                     [handle](glm::vec2 p) {
                                         if (handle)
                                         {
                                             handle->SetAnchoredPosition(p);
                                         }
                                     },
                                     glm::vec2(0.0f), movetime, rect);
    }
    FadeTo(1.0f);
}

void GameTitleItem::PlayExit()
{
    engine::SceneObject* object = GetObject();
    engine::ObjectRef self(object);
    engine::Handle<engine::RectTransform> handle = rtrans;
    // PlayEnter fills rtrans; a line that leaves without having entered may lack it, so it is
    // looked up here.
    if (!handle)
    {
        handle = GetComponent<engine::RectTransform>();
    }
    // Holds a reference to the object, so a line already removed by other means is not destroyed
    // twice.
    auto remove = [self] {
        if (engine::SceneObject* line = self.Get())
        {
            engine::Scene::Current().Destroy(line);
        }
    };
    if (handle)
    {
        engine::Tween::To<glm::vec2>([handle] { return handle ? handle->AnchoredPosition() : glm::vec2(0.0f); },
                                     [handle](glm::vec2 p) {
                                         if (handle)
                                         {
                                             handle->SetAnchoredPosition(p);
                                         }
                                     },
                                     glm::vec2(pos_exit.x, pos_exit.y), movetime, handle.Get())
            .OnComplete(remove);
    }
    else
    {
        // Without a rect there is no slide whose end could remove the line, so a delay of the same
        // movetime leaves room for the fade.
        engine::Tween::DelayedCall(movetime, remove, object);
    }
    FadeTo(0.0f);
}

void GameTitle::ShowLevel(const std::string& name)
{
    engine::SceneObject* original = obj_titleitem.Get();
    if (original == nullptr)
    {
        return;
    }
    // Cloned beside the template, under the same parent. If this fails, the old line still leaves
    // and curTitle becomes empty.
    engine::SceneObject* clone = engine::Templates::Clone(*original, original->Parent());
    GameTitleItem* item = clone != nullptr ? clone->GetComponent<GameTitleItem>() : nullptr;
    if (GameTitleItem* shown = curTitle.Get())
    {
        shown->PlayExit();
    }
    curTitle = item;
    if (item != nullptr)
    {
        item->PlayEnter(name);
    }
}

void GameTitle::ClearShowLevel()
{
    if (GameTitleItem* shown = curTitle.Get())
    {
        shown->PlayExit();
    }
    // Forgotten at once, although the line lives on for movetime, so a second call does not start
    // its exit again.
    curTitle = nullptr;
}

void RegisterGameTitle()
{
    engine::TypeRegistry::Register<GameTitleItem>("GameTitleItem")
        .Field("text_name", &GameTitleItem::text_name)
        .Field("rtrans", &GameTitleItem::rtrans)
        .Field("movetime", &GameTitleItem::movetime)
        .Field("pos_enter", &GameTitleItem::pos_enter)
        .Field("pos_exit", &GameTitleItem::pos_exit)
        .Method("PlayExit", &GameTitleItem::PlayExit)
        .Method("PlayEnter", &GameTitleItem::PlayEnter);
    engine::TypeRegistry::Register<GameTitle>("GameTitle")
        .Field("obj_titleitem", &GameTitle::obj_titleitem)
        .Method("ShowLevel", &GameTitle::ShowLevel)
        .Method("ClearShowLevel", &GameTitle::ClearShowLevel);
}
