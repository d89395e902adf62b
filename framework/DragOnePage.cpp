/*
 * Moves a strip to a page by remembering a target in topos and gliding there over later Update
 * calls. OnEndDrag turns the strip's x into a page number for SetPage, which restarts the glide
 * clock. The stopmove flag gives either the drag or the glide control of the strip, and Update
 * does nothing while it is set.
 */
#include "framework/DragOnePage.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

void DragOnePage::OnBeginDrag(engine::PointerEventData& data)
{
    // Stops a glide still under way, so that Update does not pull against the drag; its move-end
    // callback is then not called.
    stopmove = true;
    if (const engine::RectTransform* strip = content.Get())
    {
        startDrag = strip->AnchoredPosition().x;
    }
}

void DragOnePage::OnEndDrag(engine::PointerEventData& data)
{
    const engine::RectTransform* strip = content.Get();
    if (strip == nullptr)
    {
        return;
    }
    if (onepage == 0.0f)
    {
        engine::Log::Warning("DragOnePage: onepage is 0, so there are no pages to snap to");
        return;
    }
    const float x = strip->AnchoredPosition().x;
    const float b = x / onepage;
    // Rounding follows the drag: with onepage -480, a drag from 0 to -100 gives b = 0.21, and ceil
    // picks page 1; a drag back from -480 to -380 gives 0.79, and floor picks page 0.
    const int page = static_cast<int>(x - startDrag < 0.0f ? std::ceil(b) : std::floor(b));
    SetPage(page);
    if (onDrageEndCallbackDelegata)
    {
        // Called after SetPage, so GetCurPage already reports the new page here.
        onDrageEndCallbackDelegata();
    }
}

void DragOnePage::SetPage(int idx)
{
    const engine::RectTransform* strip = content.Get();
    const float y = strip != nullptr ? strip->AnchoredPosition().y : topos.y;
    // With a page count the strip never parks beside its pages (a drag past either end comes back).
    if (allcount > 0)
    {
        // The guard above keeps the upper bound at 0 or more, which std::clamp needs.
        idx = std::clamp(idx, 0, allcount - 1);
    }
    topos = glm::vec3(static_cast<float>(idx) * onepage, y, 0.0f);
    startTime = 0.0f;
    stopmove = false;
}

int DragOnePage::GetCurPage() const
{
    if (onepage == 0.0f)
    {
        return 0;
    }
    // Rounds before the cast, because a quotient just under a whole number would be truncated to
    // the page before.
    int page = std::max(0, static_cast<int>(std::nearbyint(topos.x / onepage)));
    if (allcount > 0)
    {
        page = std::min(page, allcount - 1);
    }
    return page;
}

void DragOnePage::Update()
{
    if (stopmove)
    {
        return;
    }
    engine::RectTransform* strip = content.Get();
    if (strip == nullptr)
    {
        stopmove = true;
        return;
    }
    startTime += engine::Clock::DeltaTime();
    const float t = startTime * smooting;
    const glm::vec2 target(topos.x, topos.y);
    if (t >= 1.0f)
    {
        strip->SetAnchoredPosition(target);
        // Set before the callback, so that a SetPage made inside it can start another glide.
        stopmove = true;
        if (onMoveEndCallbackDelegata)
        {
            onMoveEndCallbackDelegata();
        }
        return;
    }
    // Each step covers the fraction t of the distance still left, and t grows: at smooting 4 and
    // 0.05 s frames, 480 units shrink to 384, then 230.4.
    strip->SetAnchoredPosition(glm::mix(strip->AnchoredPosition(), target, std::max(0.0f, t)));
}

void RegisterDragOnePage()
{
    engine::TypeRegistry::Register<DragOnePage>("DragOnePage")
        .Field("content", &DragOnePage::content)
        .Field("onepage", &DragOnePage::onepage)
        .Field("smooting", &DragOnePage::smooting)
        .Field("triggermove", &DragOnePage::triggermove)
        .Field("allcount", &DragOnePage::allcount)
        .Method("SetPage", &DragOnePage::SetPage)
        .Method("IniValue", &DragOnePage::IniValue);
}
