#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine
{
class RectTransform;
}

// Snaps a horizontally dragged strip to whole pages: page i sits at anchored x = i * onepage (the
// negative default puts later pages to the left). It sits on the object that takes the drag (a
// scroll view without inertia, or any drag handler); at the end of a drag it picks the page in the
// drag's direction and glides there in 1 / smooting seconds, easing out.
class DragOnePage : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler
{
public:
    using OnDragEnd = std::function<void()>;
    using OnMoveEnd = std::function<void()>;

    engine::Handle<engine::RectTransform> content;
    float onepage = -480.0f;
    glm::vec3 topos{0.0f};
    bool stopmove = true;
    float startTime = 0.0f;
    float smooting = 4.0f;
    float startDrag = 0.0f;
    // Template data only.
    float triggermove = 0.3f;
    int allcount = 0;
    OnDragEnd onDrageEndCallbackDelegata;
    OnMoveEnd onMoveEndCallbackDelegata;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // Starts a snap to page idx from where the strip is; with allcount set, idx is kept to its pages.
    void SetPage(int idx);
    void IniValue(int allnum) { allcount = allnum; }
    // The page of the snap target, at least 0 and below allcount when allcount is set.
    int GetCurPage() const;

    void Update() override;
};

void RegisterDragOnePage();
