#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <vector>

namespace engine
{

class ScrollView;

// A long list or grid in a scroll view that keeps only the visible cells alive: cells are clones of
// `item` (an inactive template object, usually under the content), placed row by row (vertical) or
// column by column (horizontal) and handed back for reuse when they scroll out of view. onShowItem
// fills a cell whenever it starts showing an index. The content rect is sized for `count` cells;
// for a vertical grid the content is expected to be anchored to the viewport's top, for a
// horizontal one to its left.
//
// In a template: { "type": "GridRecycler", "fields": { "scrollView": "#ScrollView", "item": "Viewport/Content/Item",
//   "cellSize": [160, 200], "spacing": [12, 12], "padding": [16, 16, 16, 16], "constraintCount": 3,
//   "vertical": true } }
class GridRecycler : public Component
{
public:
    Handle<ScrollView> scrollView;
    ObjectRef item;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    // left, right, top, bottom
    glm::vec4 padding{0.0f};
    // Cells per row (vertical) or per column (horizontal).
    int constraintCount = 1;
    bool vertical = true;

    std::function<void(SceneObject* cell, int index)> onShowItem;

    // Sizes the content for `count` cells and shows the visible ones again.
    void SetCount(int count);
    int Count() const { return count_; }
    // Calls onShowItem again for every visible cell.
    void RefreshAll();
    // Scrolls so the cell's row (or column) comes first in view, as far as the content allows.
    void ScrollToIndex(int index);
    // The cell showing `index`, or null when it is not in view.
    SceneObject* CellFor(int index) const;
    // Anchored position of a cell's centre inside the content (y up from the content's top edge).
    glm::vec2 CellPosition(int index) const;

    void OnCreate() override;
    void LateUpdate() override;

private:
    ScrollView* View() const;
    // First and last visible index (last < first when none).
    std::pair<int, int> VisibleRange() const;
    void Refresh(bool force);

    int count_ = 0;
    std::map<int, ObjectRef> shown_;
    std::vector<ObjectRef> free_;
};

} // namespace engine
