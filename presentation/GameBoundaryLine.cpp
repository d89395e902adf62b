/*
 * Keeps a UI line moving by chaining linear tweens of its anchored position. OnStart begins the
 * first run from wherever the line stands; when a run completes, the line jumps to the restart
 * point and MoveToEnd starts the next. RunTime scales the duration with the distance, so runs of
 * different length have the same speed.
 */
#include "presentation/GameBoundaryLine.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

void GameBoundaryLine::OnStart()
{
    // A rect assigned by the template wins; otherwise the one on this object is used.
    if (!rTrans)
    {
        rTrans = GetComponent<engine::RectTransform>();
    }
    MoveToEnd();
}

float GameBoundaryLine::RunTime() const
{
    const engine::RectTransform* rect = rTrans.Get();
    if (rect == nullptr)
    {
        return 0.0f;
    }
    const glm::vec2 from = rect->AnchoredPosition();
    const float d = glm::distance(glm::vec3(from, 0.0f), pos_end);
    // OnceTime is the time for 1200 units. With the defaults, a run from y -120 covers 1320 units
    // and takes 8.8 seconds, while one from y 600 takes 4.
    return d / 1200.0f * OnceTime;
}

void GameBoundaryLine::MoveToEnd()
{
    engine::RectTransform* rect = rTrans.Get();
    // An end at the restart point would make every run empty.
    if (rect == nullptr || (pos_end.x == 0.0f && pos_end.y == kRestartY))
    {
        return;
    }
    // The tween's callbacks run later, when the line may be gone, so they hold handles and test
    // them instead of keeping raw pointers.
    const engine::Handle<engine::RectTransform> handle(rect);
    const engine::Handle<GameBoundaryLine> self(this);
    engine::Tween::To<glm::vec2>([handle] { return handle ? handle->AnchoredPosition() : glm::vec2(0.0f); },
                                 [handle](glm::vec2 p) {
                                     if (handle)
                                     {
                                         handle->SetAnchoredPosition(p);
                                     }
                                 },
                                 glm::vec2(pos_end.x, pos_end.y), RunTime(), engine::TweenTarget(rect))
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, handle] {
            if (handle && self)
            {
                // The position must be reset before the next call, because RunTime measures from
                // the current one. The x is reset to 0 as well, whatever the first run started
                // from.
                handle->SetAnchoredPosition({0.0f, kRestartY});
                self->MoveToEnd();
            }
        });
}

void GameBoundaryLine::SetValue(engine::Colour color)
{
    if (engine::Image* image = img_color.Get())
    {
        image->SetColor(color);
    }
}

void RegisterGameBoundaryLine()
{
    engine::TypeRegistry::Register<GameBoundaryLine>("GameBoundaryLine")
        .Field("OnceTime", &GameBoundaryLine::OnceTime)
        .Field("pos_end", &GameBoundaryLine::pos_end)
        .Field("rTrans", &GameBoundaryLine::rTrans)
        .Field("img_color", &GameBoundaryLine::img_color)
        .Method("MoveToEnd", &GameBoundaryLine::MoveToEnd);
}
