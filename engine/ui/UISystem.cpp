/*
 * Runs the interface each frame: it lays out the canvases, turns touches into pointer events and
 * draws the graphics. CollectElements walks the object trees into one list ordered from back to
 * front; drawing goes through it forwards, hit tests and the cover check backwards. Canvases,
 * pointers and the prepared list live in one shared State. The first Install hooks Update before
 * the scene's own update and registers an overlay, whose cover check calls PrepareFrame and whose
 * drawing then reuses that list if the frame is the same.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace engine
{
namespace
{
// A component to be told its clip area once the walk is over, with the area in units of the root
// canvas.
struct ClipTarget
{
    // The handle tells whether the component still exists; the raw interface pointer beside it
    // cannot, so test the handle before using the pointer.
    Handle<Component> component;
    IClipReceiver* receiver;
    Canvas* root;
    Rect clip;
    bool clipped;
};

// Elements that share one sorting order, kept in walk order. A root canvas opens a layer, and so
// does a nested canvas that overrides sorting.
struct Layer
{
    int order = 0;
    std::vector<UISystem::Element> elements;
};

struct State
{
    std::vector<Handle<Canvas>> canvases;
    std::vector<Scene*> installed;
    // Keyed by touch id. An entry lives from the press until the release, a vanished touch or
    // ResetPointers.
    std::map<int, PointerEventData> pointers;
    std::unique_ptr<Canvas2D> batch;
    // Zero means that the overlay has not been registered yet.
    int overlay = 0;
    // What the frame's cover check laid out and collected, drawn by the same frame's render.
    std::vector<UISystem::Element> prepared;
    // Zero means that no prepared list is waiting.
    std::uint64_t preparedFrame = 0;
};

// The state is created at the first call, so a canvas can register itself before any explicit
// setup has run.
State& GetState()
{
    static State state;
    return state;
}

// Visits an object before its children, which puts children in front of their parent. Alpha,
// blocking, clip and layer are passed by value, so a change made for one branch does not leak into
// its siblings. The layer is an index, not a reference, because push_back may move the vector's
// contents during the recursion.
void Walk(SceneObject& object, Canvas& root, float alpha, bool blocks, Rect clip, bool clipped, std::size_t layer,
          std::vector<Layer>& layers, std::vector<ClipTarget>& receivers)
{
    if (!object.ActiveSelf() || object.IsDestroyed())
    {
        return;
    }
    // The root is excluded because CollectElements has already opened its layer. The subtree of a
    // nested overriding canvas moves to the new layer, while later siblings go on in the old one.
    if (Canvas* canvas = object.GetComponent<Canvas>();
        canvas != nullptr && canvas != &root && canvas->Enabled() && canvas->overrideSorting)
    {
        layers.push_back({canvas->sortingOrder, {}});
        layer = layers.size() - 1;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    {
        if (group->Enabled())
        {
            // Groups multiply down the tree: a group at 0.5 inside another at 0.5 gives 0.25.
            // Blocking works as an "and", so a nested group cannot turn it back on.
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    bool haveMatrix = false;
    glm::mat3 toCanvas(1.0f);
    for (int i = 0; i < object.ComponentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component == nullptr || component->IsDestroyed() || !component->Enabled())
        {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component))
        {
            // The matrix is computed for the first graphic found and reused for the others on the
            // object; objects without graphics skip the work.
            if (!haveMatrix)
            {
                toCanvas = root.LocalToCanvas(object.GetTransform().LocalToWorld());
                haveMatrix = true;
            }
            layers[layer].elements.push_back({graphic, &root, toCanvas, clip, clipped, alpha, blocks});
        }
        if (auto* receiver = dynamic_cast<IClipReceiver*>(component))
        {
            receivers.push_back({Handle<Component>(component), receiver, &root, clip, clipped});
        }
    }
    // Applied after the object's own components were collected, so a mask clips its descendants
    // but not the graphics beside it. Nested masks intersect: spans of 0 to 100 and 50 to 200
    // leave 50 to 100.
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->Enabled())
    {
        if (const RectTransform* rect = object.GetComponent<RectTransform>())
        {
            const Rect own = rect->CanvasRect();
            clip = clipped ? Rect::Intersect(clip, own) : own;
            clipped = true;
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i)
    {
        if (SceneObject* child = object.GetChild(i))
        {
            Walk(*child, root, alpha, blocks, clip, clipped, layer, layers, receivers);
        }
    }
}

// Returns the active root canvases in the order they were added. Dead handles are erased first,
// which is what allows the loop to use Get() without a null test.
std::vector<Canvas*> RootCanvases()
{
    State& state = GetState();
    std::erase_if(state.canvases, [](const Handle<Canvas>& canvas) { return canvas.IsNull(); });
    std::vector<Canvas*> roots;
    for (const Handle<Canvas>& handle : state.canvases)
    {
        Canvas* canvas = handle.Get();
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled())
        {
            roots.push_back(canvas);
        }
    }
    return roots;
}

void TellClip(const ClipTarget& target)
{
    if (target.component.IsNull())
    {
        return;
    }
    // Packed as min x, min y, max x, max y. The corners are sorted again after the conversion
    // because the canvas may be mirrored or turned in the world; without a clip the vector stays
    // zero.
    glm::vec4 world(0.0f);
    if (target.clipped)
    {
        const glm::vec3 a = target.root->CanvasToWorld(target.clip.Min());
        const glm::vec3 b = target.root->CanvasToWorld(target.clip.Max());
        world = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    target.receiver->SetClipRect(target.clip, world, target.clipped);
}

template <typename H> bool HasHandler(const SceneObject& object)
{
    for (int i = 0; i < object.ComponentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component != nullptr && !component->IsDestroyed() && component->IsActiveAndEnabled() &&
            dynamic_cast<H*>(component) != nullptr)
        {
            return true;
        }
    }
    return false;
}

// Climbs from the hit object to the nearest ancestor that handles the event, so touching a label
// inside a button finds the button. A null start gives null.
template <typename H> SceneObject* FindHandler(SceneObject* start)
{
    for (SceneObject* object = start; object != nullptr; object = object->Parent())
    {
        if (HasHandler<H>(*object))
        {
            return object;
        }
    }
    return nullptr;
}

// Calls every enabled handler of that kind on the object; the object may change under the calls.
template <typename H, typename F> void Execute(const ObjectRef& target, F&& call)
{
    SceneObject* object = target.Get();
    if (object == nullptr)
    {
        return;
    }
    // Handlers are collected as handles before the first call, since a handler may destroy or add
    // components. One that was destroyed or disabled by an earlier handler is skipped below.
    std::vector<Handle<Component>> handlers;
    for (int i = 0; i < object->ComponentCount(); ++i)
    {
        Component* component = object->GetComponentAt(i);
        if (component != nullptr && dynamic_cast<H*>(component) != nullptr)
        {
            handlers.emplace_back(component);
        }
    }
    for (const Handle<Component>& handle : handlers)
    {
        Component* component = handle.Get();
        if (component != nullptr && component->IsActiveAndEnabled())
        {
            call(*dynamic_cast<H*>(component));
        }
    }
}

// Filters on the object and on its ancestors are asked, and a single refusal rejects the hit.
bool PassesFilters(SceneObject* object, glm::vec2 screen)
{
    for (SceneObject* above = object; above != nullptr; above = above->Parent())
    {
        for (int i = 0; i < above->ComponentCount(); ++i)
        {
            Component* component = above->GetComponentAt(i);
            if (component == nullptr || !component->IsActiveAndEnabled())
            {
                continue;
            }
            if (const auto* filter = dynamic_cast<const IRaycastFilter*>(component);
                filter != nullptr && !filter->IsRaycastLocationValid(screen, nullptr))
            {
                return false;
            }
        }
    }
    return true;
}

// Screen pixels as canvas units of the first canvas.
float ScreenToCanvasUnits(float pixels)
{
    // At a scale factor of 2, 10 pixels are 5 units. Without a canvas, or with a scale that is not
    // positive, the pixels are returned unchanged.
    const std::vector<Canvas*> roots = RootCanvases();
    const float scale = roots.empty() ? 1.0f : roots.front()->ScaleFactor();
    return scale > 0.0f ? pixels / scale : pixels;
}

void Press(int id, glm::vec2 screen)
{
    PointerEventData& data = GetState().pointers[id];
    // Resets the whole entry, so nothing of an earlier press with the same id survives.
    data = PointerEventData{};
    data.pointerId = id;
    data.position = screen;
    data.pressPosition = screen;
    SceneObject* hit = UISystem::Raycast(screen);
    data.hovered = ObjectRef(hit);
    data.pressedTarget = ObjectRef(hit);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    SceneObject* click = FindHandler<IPointerClickHandler>(hit);
    // Falls back to the click handler when nothing handles the press itself. Move later compares
    // this object with the drag target to decide whether a drag takes the press away.
    data.pointerPress = ObjectRef(down != nullptr ? down : click);
    data.pointerClick = ObjectRef(click);
    data.pointerDrag = ObjectRef(FindHandler<IDragHandler>(hit));
    data.eligibleForClick = true;
    Execute<IPointerDownHandler>(ObjectRef(down), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Execute<IInitializePotentialDragHandler>(data.pointerDrag,
                                             [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void Move(PointerEventData& data, glm::vec2 screen)
{
    // Must be computed before the position is overwritten. A touch that has not moved keeps its
    // hovered object and saves the raycast.
    data.delta = screen - data.position;
    data.position = screen;
    if (data.delta != glm::vec2(0.0f))
    {
        data.hovered = ObjectRef(UISystem::Raycast(screen));
    }
    if (data.pointerDrag.IsNull())
    {
        return;
    }
    // Measured from the press position, not from the last move, so slow movement adds up until it
    // reaches the threshold.
    if (!data.dragging &&
        ScreenToCanvasUnits(glm::length(screen - data.pressPosition)) >= UISystem::dragThreshold)
    {
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // When a scroll view starts to drag under a pressed button, the button gets its pointer-up
        // now and the click is dropped. Resetting pointerPress keeps Release from sending a second
        // pointer-up. If both are the same object, the press and the click stay alive.
        if (data.pointerPress.Get() != data.pointerDrag.Get())
        {
            Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress.Reset();
            data.eligibleForClick = false;
        }
    }
    if (data.dragging && data.delta != glm::vec2(0.0f))
    {
        Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Sends pointer-up, then the click, then end-drag. Cancelling suppresses the click alone, so
// pressed and dragging widgets can still return to rest.
void Release(PointerEventData& data, glm::vec2 screen, bool cancelled)
{
    data.position = screen;
    Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (data.eligibleForClick && !cancelled)
    {
        SceneObject* hit = UISystem::Raycast(screen);
        SceneObject* click = FindHandler<IPointerClickHandler>(hit);
        // A click needs the release to find the same handler as the press: pressing one button and
        // letting go over another clicks neither.
        if (click != nullptr && click == data.pointerClick.Get())
        {
            Execute<IPointerClickHandler>(data.pointerClick, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging)
    {
        Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}
} // namespace

void UISystem::AddCanvas(Canvas& canvas)
{
    State& state = GetState();
    state.canvases.emplace_back(&canvas);
    if (canvas.GetObject() != nullptr)
    {
        Install(canvas.GetObject()->GetScene());
    }
}

void UISystem::RemoveCanvas(Canvas& canvas)
{
    std::erase_if(GetState().canvases,
                  [&](const Handle<Canvas>& handle) { return handle.IsNull() || handle.Get() == &canvas; });
}

bool UISystem::Install(Scene& scene)
{
    // A scene gets its update hook once, however many canvases it holds, and the return value
    // tells whether this call added it. The overlay is shared by all scenes and registered the
    // first time.
    State& state = GetState();
    if (std::find(state.installed.begin(), state.installed.end(), &scene) != state.installed.end())
    {
        return false;
    }
    state.installed.push_back(&scene);
    scene.AddSystem(FramePhase::BeforeUpdate, [](float) { UISystem::Update(); });
    if (state.overlay == 0)
    {
        state.overlay = RenderSystem::AddOverlay(
            overlayDepth, [](const OverlayContext& context) { UISystem::Render(context.target); },
            [](const OverlayContext&) { return UISystem::PrepareFrame(); });
    }
    return true;
}

void UISystem::LayoutAll()
{
    for (Canvas* canvas : RootCanvases())
    {
        canvas->FitCamera();
        SceneObject* object = canvas->GetObject();
        if (RectTransform* rect = object->GetComponent<RectTransform>())
        {
            // A root with a RectTransform starts the layout itself; otherwise it starts at those
            // direct children that have one.
            rect->ApplyLayout(true);
            continue;
        }
        for (int i = 0; i < object->ChildCount(); ++i)
        {
            if (RectTransform* rect = object->GetChild(i)->GetComponent<RectTransform>())
            {
                rect->ApplyLayout(true);
            }
        }
    }
}

// Also passes clip areas to their receivers, so hit tests trigger those calls as well as drawing.
// It does no layout of its own.
std::vector<UISystem::Element> UISystem::CollectElements()
{
    std::vector<Layer> layers;
    std::vector<ClipTarget> receivers;
    for (Canvas* root : RootCanvases())
    {
        if (!root->GetObject()->ActiveInHierarchy())
        {
            continue;
        }
        layers.push_back({root->sortingOrder, {}});
        Walk(*root->GetObject(), *root, 1.0f, true, Rect{}, false, layers.size() - 1, layers, receivers);
    }
    // The sort must be stable: layers of equal order keep the sequence in which the walk opened
    // them, so a later canvas stays in front.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<Element> elements;
    for (Layer& layer : layers)
    {
        elements.insert(elements.end(), layer.elements.begin(), layer.elements.end());
    }
    for (const ClipTarget& target : receivers)
    {
        TellClip(target);
    }
    return elements;
}

void UISystem::Update()
{
    // Layout comes first so that hit tests see this frame's positions.
    LayoutAll();
    State& state = GetState();
    std::set<int> seen;
    for (const Touch& touch : Input::Touches())
    {
        seen.insert(touch.id);
        const glm::vec2 screen = touch.windowPosition;
        auto it = state.pointers.find(touch.id);
        switch (touch.phase)
        {
        case TouchPhase::Began:
            if (it != state.pointers.end())
            {
                // A touch that begins while its id is still tracked has lost its end. The old
                // press is closed as cancelled before Press overwrites the entry.
                PointerEventData stale = it->second;
                Release(stale, stale.position, true);
            }
            Press(touch.id, screen);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (it != state.pointers.end())
            {
                Move(it->second, screen);
            }
            break;
        case TouchPhase::Ended:
            if (it != state.pointers.end())
            {
                // The last movement is delivered before the release. The data is then copied and
                // the entry erased, so handlers called by Release no longer find this pointer
                // through Pointer().
                Move(it->second, screen);
                PointerEventData data = it->second;
                state.pointers.erase(touch.id);
                Release(data, screen, false);
            }
            break;
        }
    }
    // Pointers whose touch is absent from this frame's input are released as cancelled at their
    // last position. Erasing returns the next iterator, so the entry can go before its handlers
    // run.
    for (auto it = state.pointers.begin(); it != state.pointers.end();)
    {
        if (seen.count(it->first) == 0)
        {
            PointerEventData data = it->second;
            it = state.pointers.erase(it);
            Release(data, data.position, true);
        }
        else
        {
            ++it;
        }
    }
}

// Looks for a single element that hides everything behind it; several that cover the screen
// together do not count.
bool UISystem::CoversScreen(const std::vector<Element>& elements)
{
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    {
        const Element& element = *it;
        // Only an axis-aligned picture reaching every edge of its canvas, which spans the target.
        const glm::mat3& m = element.toCanvas;
        if (m[0][1] != 0.0f || m[1][0] != 0.0f || !element.graphic->CoversOpaque(element.alpha))
        {
            continue;
        }
        const Rect local = element.graphic->DrawRect();
        const glm::vec3 a = m * glm::vec3(local.x, local.y, 1.0f);
        const glm::vec3 b = m * glm::vec3(local.XMax(), local.YMax(), 1.0f);
        Rect drawn{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        if (element.clipped)
        {
            const float x0 = std::max(drawn.x, element.clip.x);
            const float y0 = std::max(drawn.y, element.clip.y);
            drawn = {x0, y0, std::min(drawn.XMax(), element.clip.XMax()) - x0,
                     std::min(drawn.YMax(), element.clip.YMax()) - y0};
        }
        const glm::vec2 size = element.root->Size();
        // Tolerates rounding at the edges: on a canvas 1920 wide, a right edge at 1919.995 still
        // counts as reaching it.
        constexpr float slack = 0.01f;
        if (drawn.x <= slack && drawn.y <= slack && drawn.XMax() >= size.x - slack && drawn.YMax() >= size.y - slack)
        {
            return true;
        }
    }
    return false;
}

bool UISystem::PrepareFrame()
{
    State& state = GetState();
    LayoutAll();
    state.prepared = CollectElements();
    state.preparedFrame = RenderSystem::FrameSerial();
    return CoversScreen(state.prepared);
}

void UISystem::Render(Canvas2D& batch, RenderTexture* target)
{
    State& state = GetState();
    std::vector<Element> elements;
    // The list is taken once and the mark cleared, so another render in the same frame, perhaps to
    // a different target, lays out and collects afresh.
    if (state.preparedFrame != 0 && state.preparedFrame == RenderSystem::FrameSerial())
    {
        elements.swap(state.prepared);
        state.preparedFrame = 0;
    }
    else
    {
        LayoutAll();
        elements = CollectElements();
    }
    const Canvas* current = nullptr;
    for (const Element& element : elements)
    {
        // A batch is opened with the size of one root canvas, so a change of root closes it.
        // Sorting can interleave roots: a nested canvas of the first, sorted in front of the
        // second, makes three batches.
        if (element.root != current)
        {
            if (current != nullptr)
            {
                batch.End();
            }
            batch.Begin(target, element.root->Size());
            current = element.root;
        }
        if (element.clipped)
        {
            // Skipped before anything is pushed, which keeps pushes and pops in balance.
            if (element.clip.Empty())
            {
                continue;
            }
            batch.PushClip(element.clip);
        }
        batch.PushTransform(element.toCanvas);
        element.graphic->Draw(batch, element.alpha);
        batch.PopTransform();
        if (element.clipped)
        {
            batch.PopClip();
        }
    }
    if (current != nullptr)
    {
        batch.End();
    }
}

void UISystem::Render(RenderTexture* target)
{
    State& state = GetState();
    if (!state.batch)
    {
        state.batch = std::make_unique<Canvas2D>();
    }
    Render(*state.batch, target);
}

// Returns the hit objects from front to back, going by the positions of the last layout. An object
// with several hit graphics appears once for each.
std::vector<SceneObject*> UISystem::RaycastAll(glm::vec2 screen)
{
    const std::vector<Element> elements = CollectElements();
    std::vector<SceneObject*> hits;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    {
        const Element& element = *it;
        if (!element.graphic->raycastTarget || !element.blocksRaycasts)
        {
            continue;
        }
        const glm::vec2 point = element.root->ScreenToCanvas(screen);
        if (element.clipped && !(point.x >= element.clip.x && point.x <= element.clip.XMax() &&
                                 point.y >= element.clip.y && point.y <= element.clip.YMax()))
        {
            continue;
        }
        // A flattened element, such as one scaled to zero on an axis, has a determinant of 0 and
        // no usable inverse.
        if (std::abs(glm::determinant(element.toCanvas)) < 1e-8f)
        {
            continue;
        }
        // The point is brought into the element's drawing space, and its y is negated because the
        // graphic's hit test takes the opposite vertical direction.
        const glm::vec3 local = glm::inverse(element.toCanvas) * glm::vec3(point, 1.0f);
        if (!element.graphic->Raycast({local.x, -local.y}))
        {
            continue;
        }
        SceneObject* object = element.graphic->GetObject();
        if (PassesFilters(object, screen))
        {
            hits.push_back(object);
        }
    }
    return hits;
}

SceneObject* UISystem::Raycast(glm::vec2 screen)
{
    const std::vector<SceneObject*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool UISystem::IsPointerOverUI(int pointerId)
{
    const State& state = GetState();
    // A tracked pointer is judged by what it pressed, not by where it is now, so a drag that
    // started on the interface still counts after leaving it. Untracked touches are tested at
    // their current position.
    if (auto it = state.pointers.find(pointerId); it != state.pointers.end())
    {
        return !it->second.pressedTarget.IsNull();
    }
    for (const Touch& touch : Input::Touches())
    {
        if (touch.id == pointerId)
        {
            return Raycast(touch.windowPosition) != nullptr;
        }
    }
    return false;
}

// The result points into the map: it survives the arrival of other pointers but not the removal of
// its own entry, so do not keep it across frames.
const PointerEventData* UISystem::Pointer(int pointerId)
{
    const State& state = GetState();
    auto it = state.pointers.find(pointerId);
    return it != state.pointers.end() ? &it->second : nullptr;
}

void UISystem::ResetPointers()
{
    // Entries are dropped without a release, so no pointer-up or end-drag is sent, and later moves
    // of those touches are ignored until they begin again.
    GetState().pointers.clear();
}

} // namespace engine
