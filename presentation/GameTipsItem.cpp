/*
 * Plays one showing of a tip and reports its end through a stored callback. Enabling the component
 * resets the moving part, starts a linear rise and a delayed fade of the texts and images gathered
 * at creation; the SetValue overloads fill in the content and the callback. The end of the rise,
 * or of the optional flight in MoveToTarget, leads to CallBackFunc, which uses the callback up.
 * Disabling kills the rise and the fades, so a reused tip does not start with leftovers from its
 * last showing.
 */
#include "presentation/GameTipsItem.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace
{
// Fades a text or image from its present colour to transparent white.
template <typename G> void FadeOut(G* graphic, float duration, float delay)
{
    // The tween outlives this call, so both lambdas hold a handle and test it at each use instead
    // of keeping a raw pointer to a graphic that may be gone.
    const engine::Handle<G> handle(graphic);
    // The graphic is also given as the tween's target, and KillTweens later finds the fade by that
    // same target.
    engine::Tween::To<glm::vec4>(
        [handle] { return handle ? handle->GetColor() : engine::Colours::White; },
        [handle](glm::vec4 colour) {
            if (handle)
            {
                handle->SetColor(colour);
            }
        },
        glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), duration, engine::TweenTarget(graphic))
        .SetDelay(delay);
}
} // namespace

// Gathers the graphics once; texts or images added below this object afterwards are not reset or
// faded.
void GameTipsItem::OnCreate()
{
    alltext.clear();
    for (engine::Text* text : GetObject()->GetComponentsInChildren<engine::Text>(true))
    {
        alltext.emplace_back(text);
    }
    allimg.clear();
    for (engine::Image* image : GetObject()->GetComponentsInChildren<engine::Image>(true))
    {
        allimg.emplace_back(image);
    }
}

// Without rtran_move neither rise nor fade starts, so the end of the rise cannot call
// CallBackFunc. The callback itself is not touched here.
void GameTipsItem::OnEnable()
{
    engine::SceneObject* move = rtran_move.Get();
    if (move == nullptr)
    {
        return;
    }
    // A pooled tip still stands where its last rise ended; going back to zero first makes each
    // rise cover the full kRise.
    move->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The completion looks the item up again through a reference, because object or component may
    // have gone by the time the rise ends.
    const engine::ObjectRef self(GetObject());
    engine::Tween::MoveLocal(move, {0.0f, kRise, 0.0f}, movetime).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (engine::SceneObject* obj = self.Get())
        {
            if (auto* item = obj->GetComponent<GameTipsItem>())
            {
                item->CallBackFunc();
            }
        }
    });
    // Lets the fade end together with the rise: with movetime 2 and colortime 1 it waits 1 second
    // and runs from 1 to 2. A colortime longer than movetime gives a delay of 0, and the rise then
    // ends before the fade does.
    const float delay = std::max(0.0f, movetime - colortime);
    for (const auto& text : alltext)
    {
        if (engine::Text* t = text.Get())
        {
            // The last fade left the graphic transparent, and FadeOut starts from the present
            // colour, so white must be restored first.
            t->SetColor(engine::Colours::White);
            FadeOut(t, colortime, delay);
        }
    }
    for (const auto& image : allimg)
    {
        if (engine::Image* img = image.Get())
        {
            img->SetColor(engine::Colours::White);
            FadeOut(img, colortime, delay);
        }
    }
}

void GameTipsItem::OnDisable()
{
    KillTweens();
}

void GameTipsItem::KillTweens()
{
    if (engine::SceneObject* move = rtran_move.Get())
    {
        engine::Tweens::KillTarget(move);
    }
    for (const auto& text : alltext)
    {
        if (engine::Text* t = text.Get())
        {
            engine::Tweens::KillTarget(engine::TweenTarget(t));
        }
    }
    for (const auto& image : allimg)
    {
        if (engine::Image* img = image.Get())
        {
            engine::Tweens::KillTarget(engine::TweenTarget(img));
        }
    }
}

// Stores the callback even when the text or icon is unset. A null sprite keeps the picture the
// icon already has.
void GameTipsItem::SetValue(const std::shared_ptr<engine::Sprite>& sprite, const std::string& word,
                            std::function<void(GameTipsItem*)> callback)
{
    CallBack = std::move(callback);
    if (engine::Text* text = text_value.Get())
    {
        text->SetText(word);
    }
    if (engine::Image* icon = img_coin.Get(); icon != nullptr && sprite)
    {
        icon->SetSprite(sprite);
        // Has to follow SetSprite, as the native size is that of the sprite now shown.
        icon->SetNativeSize();
    }
}

void GameTipsItem::SetValue(glm::vec3 position, const std::shared_ptr<engine::Sprite>& sprite, const std::string& word,
                            std::function<void(GameTipsItem*)> callback)
{
    // Places the whole tip, while the rise moves rtran_move in local space, so the two do not
    // overwrite each other when rtran_move is a child.
    GetTransform().SetPosition(position);
    SetValue(sprite, word, std::move(callback));
}

void GameTipsItem::SetValue(std::function<void(GameTipsItem*)> callback)
{
    CallBack = std::move(callback);
}

void GameTipsItem::CallBackFunc()
{
    // Cleared before the call, so one showing returns once even when the handler shows the tip again.
    std::function<void(GameTipsItem*)> callback = std::move(CallBack);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; a
    // second call then finds nothing to run.
    CallBack = nullptr;
    if (callback)
    {
        callback(this);
    }
}

// Grows the tip from nothing while it flies to the target in half a second. The target's position
// is read once, so later movement of the target is not followed. If the rise is running too,
// whichever ends first uses up the callback. A null target changes nothing.
void GameTipsItem::MoveToTarget(engine::SceneObject* target)
{
    if (target == nullptr)
    {
        return;
    }
    engine::SceneObject* self = GetObject();
    GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tween::ScaleLocal(self, {1.0f, 1.0f, 1.0f}, 0.5f).SetEase(engine::Ease::OutBack);
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 to = target->GetTransform().Position();
    // The bend lies 30% along the way and one unit to the left or right at random: from (0, 0) to
    // (0, 10) it is (-1, 3) or (1, 3).
    glm::vec3 middle = from + (to - from) * 0.3f;
    middle.x += engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    const engine::ObjectRef ref(self);
    engine::Tween::Path(self, {from, middle, to}, 0.5f, engine::PathType::CatmullRom, false)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([ref] {
            if (engine::SceneObject* obj = ref.Get())
            {
                if (auto* item = obj->GetComponent<GameTipsItem>())
                {
                    item->CallBackFunc();
                }
            }
        });
}

void RegisterGameTipsItem()
{
    engine::TypeRegistry::Register<GameTipsItem>("GameTipsItem")
        .Field("text_value", &GameTipsItem::text_value)
        .Field("img_coin", &GameTipsItem::img_coin)
        .Field("movetime", &GameTipsItem::movetime)
        .Field("colortime", &GameTipsItem::colortime)
        .Field("rtran_move", &GameTipsItem::rtran_move)
        .Method("CallBackFunc", &GameTipsItem::CallBackFunc);
}
