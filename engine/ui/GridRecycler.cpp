/*
 * Shows a long indexed grid through a small set of reused cells. SetCount sizes the content and
 * fills the view; after that LateUpdate calls Refresh, which compares VisibleRange with shown_,
 * deactivates cells that left the range and moves them to free_. Missing indices are then served
 * from free_, and item is cloned only when that runs out. onShowItem runs when a cell takes an
 * index, or for each visible cell when the refresh is forced.
 */
#include "engine/ui/GridRecycler.h"

#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine
{

ScrollView* GridRecycler::View() const
{
    // An assigned view wins; otherwise the one on this object is used, if there is one.
    if (ScrollView* view = scrollView.Get())
    {
        return view;
    }
    return GetComponent<ScrollView>();
}

void GridRecycler::OnCreate()
{
    if (SceneObject* templateObject = item.Get())
    {
        // The template only serves as a source for clones, so it is hidden; Refresh activates the
        // cells themselves.
        templateObject->SetActive(false);
    }
}

glm::vec2 GridRecycler::CellPosition(int index) const
{
    // A constraintCount below 1 counts as 1, which keeps the divisions here and in the other
    // methods valid.
    const int per = std::max(1, constraintCount);
    const int line = index / per;
    const int slot = index % per;
    const int column = vertical ? slot : line;
    const int row = vertical ? line : slot;
    // With 160 by 200 cells, spacing 12, padding 16 and three per row, index 4 is column 1, row 1:
    // x is 16 + 172 + 80 = 268 and y is -(16 + 212 + 100) = -328.
    return {padding.x + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            -(padding.z + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
}

void GridRecycler::SetCount(int count)
{
    count_ = std::max(0, count);
    const ScrollView* view = View();
    RectTransform* rect = view != nullptr ? view->content.Get() : nullptr;
    if (rect != nullptr)
    {
        const int per = std::max(1, constraintCount);
        // Rounds up, so a partly filled line counts: 7 cells at three per line need 3 lines, with
        // 2 gaps between them.
        const int lines = (count_ + per - 1) / per;
        const float gaps = static_cast<float>(std::max(0, lines - 1));
        if (vertical)
        {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                            padding.z + padding.w + lines * cellSize.y + gaps * spacing.y);
        }
        else
        {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                            padding.x + padding.y + lines * cellSize.x + gaps * spacing.x);
        }
    }
    // Forced, so cells already on show are filled again even if the visible range has not changed.
    Refresh(true);
}

std::pair<int, int> GridRecycler::VisibleRange() const
{
    const ScrollView* view = View();
    if (view == nullptr || view->content.IsNull() || count_ == 0)
    {
        // This empty range makes Refresh put away the cells still on show.
        return {0, -1};
    }
    const Rect bounds = view->ContentBounds();
    const Rect viewRect = view->ViewBounds();
    const int per = std::max(1, constraintCount);
    // How far the content's leading edge (top or left) has moved past the viewport's; negative
    // when the content is pulled the other way.
    const float scrolled = vertical ? bounds.YMax() - viewRect.YMax() : viewRect.x - bounds.x;
    const float extent = vertical ? viewRect.height : viewRect.width;
    const float lead = vertical ? padding.z : padding.x;
    const float line = vertical ? cellSize.y + spacing.y : cellSize.x + spacing.x;
    // A pitch of zero or less cannot be divided by, so each index counts as visible.
    if (line <= 0.0f)
    {
        return {0, count_ - 1};
    }
    // With pitch 212, lead 16, a view 600 high and 450 scrolled, the lines are floor(434 / 212) =
    // 2 and floor(1034 / 212) = 4. At three per line that is indices 6 to 14, before the cut to
    // the count.
    const int firstLine = std::max(0, static_cast<int>(std::floor((scrolled - lead) / line)));
    const int lastLine = static_cast<int>(std::floor((scrolled + extent - lead) / line));
    const int first = firstLine * per;
    // Only last is cut to the count, so scrolling past the end leaves first above last, which
    // means nothing is visible.
    const int last = std::min(count_ - 1, (lastLine + 1) * per - 1);
    return {first, last};
}

void GridRecycler::Refresh(bool force)
{
    const ScrollView* view = View();
    SceneObject* templateObject = item.Get();
    RectTransform* contentRect = view != nullptr ? view->content.Get() : nullptr;
    if (templateObject == nullptr || contentRect == nullptr)
    {
        return;
    }
    const auto [first, last] = VisibleRange();
    // Cells are released before any are filled, so one that leaves the view can serve a new index
    // in the same call. Entries whose object was destroyed elsewhere are dropped without going to
    // free_.
    for (auto it = shown_.begin(); it != shown_.end();)
    {
        SceneObject* cell = it->second.Get();
        if (cell == nullptr || it->first < first || it->first > last)
        {
            if (cell != nullptr)
            {
                cell->SetActive(false);
                free_.push_back(it->second);
            }
            it = shown_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index)
    {
        SceneObject* cell = nullptr;
        if (auto it = shown_.find(index); it != shown_.end())
        {
            // Cells already in place keep their content unless forced; a forced pass fills the
            // same object again.
            if (!force)
            {
                continue;
            }
            cell = it->second.Get();
        }
        // Objects in free_ may have been destroyed since, so entries are popped until a live one
        // turns up.
        while (cell == nullptr && !free_.empty())
        {
            cell = free_.back().Get();
            free_.pop_back();
        }
        if (cell == nullptr)
        {
            cell = Templates::Clone(*templateObject, contentRect->GetObject());
        }
        if (cell == nullptr)
        {
            return;
        }
        if (RectTransform* rect = cell->GetComponent<RectTransform>())
        {
            // CellPosition gives cell centres measured from the content's top-left corner, so
            // pivot and anchors must match that, whatever the template had.
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rect->SetSizeDelta(cellSize);
            rect->SetAnchoredPosition(CellPosition(index));
        }
        cell->SetActive(true);
        // Recorded before onShowItem, so CellFor already finds the cell from inside the callback.
        shown_[index] = ObjectRef(cell);
        if (onShowItem)
        {
            onShowItem(cell, index);
        }
    }
}

void GridRecycler::RefreshAll()
{
    Refresh(true);
}

void GridRecycler::LateUpdate()
{
    Refresh(false);
}

SceneObject* GridRecycler::CellFor(int index) const
{
    auto it = shown_.find(index);
    return it != shown_.end() ? it->second.Get() : nullptr;
}

void GridRecycler::ScrollToIndex(int index)
{
    ScrollView* view = View();
    RectTransform* contentRect = view != nullptr ? view->content.Get() : nullptr;
    if (contentRect == nullptr || count_ == 0)
    {
        return;
    }
    // Out-of-range indices go to the nearest end; the check above ensures there is at least one
    // cell.
    index = std::clamp(index, 0, count_ - 1);
    const int line = index / std::max(1, constraintCount);
    const Rect bounds = view->ContentBounds();
    const Rect viewRect = view->ViewBounds();
    glm::vec2 anchored = contentRect->AnchoredPosition();
    if (vertical)
    {
        const float wanted = static_cast<float>(line) * (cellSize.y + spacing.y);
        // The furthest the content can scroll, or zero when it is shorter than the view.
        const float most = std::max(0.0f, bounds.height - viewRect.height);
        const float scrolled = bounds.YMax() - viewRect.YMax();
        anchored.y += std::min(wanted, most) - scrolled;
    }
    else
    {
        const float wanted = static_cast<float>(line) * (cellSize.x + spacing.x);
        const float most = std::max(0.0f, bounds.width - viewRect.width);
        const float scrolled = viewRect.x - bounds.x;
        // Scrolling on moves the content left here but up in the vertical case, hence the opposite
        // signs.
        anchored.x -= std::min(wanted, most) - scrolled;
    }
    view->StopMovement();
    contentRect->SetAnchoredPosition(anchored);
    // Refreshes at once, so CellFor answers for the new position without waiting for LateUpdate.
    Refresh(false);
}

} // namespace engine
