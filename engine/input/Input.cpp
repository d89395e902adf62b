/*
 * Turns injected events into touch, key and text state that stays fixed between two BeginFrame
 * calls. Inject only appends to a queue; BeginFrame ages the touches, clears the last frame's keys
 * and text, then replays the queue, and the query methods read the outcome. Everything sits in one
 * shared State without locking, so calls must not overlap between threads. The window size also
 * lives there and drives the mapping between window and reference pixels, which BeginFrame applies
 * to each touch when an event changes it.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine
{

namespace
{
struct State
{
    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    std::vector<std::string> keys;
    std::string text;
    bool back = false;
    // Last position sent for touch 0; it remains after the touch ends and across Reset.
    glm::vec2 mouse{0.0f};
    int windowWidth = 0;
    int windowHeight = 0;
};

State& GetState()
{
    // Allocated once and never freed, so it is still usable from destructors that run at exit.
    static State* state = new State();
    return *state;
}

Touch* FindTouch(std::vector<Touch>& touches, int id)
{
    for (Touch& touch : touches)
    {
        if (touch.id == id)
        {
            return &touch;
        }
    }
    return nullptr;
}

const Touch* FindTouch0()
{
    for (const Touch& touch : GetState().touches)
    {
        if (touch.id == 0)
        {
            return &touch;
        }
    }
    return nullptr;
}
} // namespace

int Input::TouchCount()
{
    return static_cast<int>(GetState().touches.size());
}

// The index is a slot in the list, not a touch id. The pointer leads into that list, so don't keep
// it past the next BeginFrame or Reset, which may move or remove the touch.
const Touch* Input::GetTouch(int index)
{
    const auto& touches = GetState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
    {
        return nullptr;
    }
    return &touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches()
{
    return GetState().touches;
}

bool Input::AnyTouchBegan()
{
    const auto& touches = GetState().touches;
    return std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool Input::AnyTouchHeld()
{
    const auto& touches = GetState().touches;
    return std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase != TouchPhase::Ended; });
}

bool Input::MouseDown()
{
    const Touch* touch = FindTouch0();
    return touch != nullptr && touch->phase == TouchPhase::Began;
}

bool Input::MouseHeld()
{
    const Touch* touch = FindTouch0();
    return touch != nullptr && touch->phase != TouchPhase::Ended;
}

// True for a single frame per release, because the next BeginFrame erases Ended touches.
bool Input::MouseUp()
{
    const Touch* touch = FindTouch0();
    return touch != nullptr && touch->phase == TouchPhase::Ended;
}

glm::vec2 Input::MousePosition()
{
    return GetState().mouse;
}

bool Input::BackKeyPressed()
{
    return GetState().back;
}

// Key events carry no release, so a key counts as pressed only in the frame that processed its
// event.
bool Input::KeyPressed(std::string_view key)
{
    const auto& keys = GetState().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const std::string& Input::TextTyped()
{
    return GetState().text;
}

void Input::Inject(const InputEvent& event)
{
    GetState().queue.push_back(event);
}

void Input::BeginFrame()
{
    State& state = GetState();
    // Must come before the loop below, which would turn Ended touches back into Stationary ones
    // and keep them alive.
    std::erase_if(state.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& touch : state.touches)
    {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    state.keys.clear();
    state.text.clear();
    state.back = false;

    // The swap empties state.queue, so events deferred below can be pushed there without growing
    // the vector being looped over. They also end up ahead of anything injected before the next
    // frame.
    std::vector<InputEvent> events;
    events.swap(state.queue);
    // Touches that went down this frame keep their later events for the next frame.
    std::vector<int> deferred;
    for (const InputEvent& event : events)
    {
        const bool isTouch = event.type == InputEvent::Type::Down || event.type == InputEvent::Type::Up ||
                             event.type == InputEvent::Type::Move;
        // Once an Up is held back, later events of the same touch must wait behind it to keep
        // their order.
        if (isTouch && std::find(deferred.begin(), deferred.end(), event.id) != deferred.end())
        {
            state.queue.push_back(event);
            continue;
        }
        Touch* touch = isTouch ? FindTouch(state.touches, event.id) : nullptr;
        // Runs whether or not touch 0 is down, so a Move without a press still updates the mouse
        // position.
        if (isTouch && event.id == 0)
        {
            state.mouse = event.position;
        }
        switch (event.type)
        {
        case InputEvent::Type::Down:
            // A Down for an id already in the list is ignored, which keeps ids unique for
            // FindTouch.
            if (touch == nullptr)
            {
                Touch added;
                added.id = event.id;
                added.phase = TouchPhase::Began;
                added.position = event.position;
                added.windowPosition = ReferenceToWindow(event.position);
                state.touches.push_back(added);
            }
            break;
        case InputEvent::Type::Move:
            if (touch != nullptr)
            {
                // Add to the delta before overwriting the position. Several moves in a frame sum
                // up: from x = 100, moves to 110 and then 125 give 10 + 15 = 25.
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                touch->windowPosition = ReferenceToWindow(event.position);
                // A touch that began this frame stays Began even when it moves, so the press is
                // still reported.
                if (touch->phase == TouchPhase::Stationary)
                {
                    touch->phase = TouchPhase::Moved;
                }
            }
            break;
        case InputEvent::Type::Up:
            if (touch != nullptr)
            {
                // Ending the touch now would overwrite Began before any query could see it. With
                // Down and Up in one queue, this frame reports Began and requeues the Up; the next
                // BeginFrame makes the touch Stationary first, so the same Up then ends it.
                if (touch->phase == TouchPhase::Began)
                {
                    deferred.push_back(event.id);
                    state.queue.push_back(event);
                    break;
                }
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                touch->windowPosition = ReferenceToWindow(event.position);
                touch->phase = TouchPhase::Ended;
            }
            break;
        case InputEvent::Type::Key:
            state.keys.push_back(event.key);
            if (event.key == "escape" || event.key == "back")
            {
                state.back = true;
            }
            break;
        case InputEvent::Type::Text:
            state.text += event.text;
            break;
        }
    }
}

// Window size and mouse position are left as they are.
void Input::Reset()
{
    State& state = GetState();
    state.queue.clear();
    state.touches.clear();
    state.keys.clear();
    state.text.clear();
    state.back = false;
}

void Input::SetWindowSize(int width, int height)
{
    State& state = GetState();
    state.windowWidth = std::max(0, width);
    state.windowHeight = std::max(0, height);
}

glm::vec2 Input::WindowSize()
{
    const State& state = GetState();
    return {static_cast<float>(state.windowWidth), static_cast<float>(state.windowHeight)};
}

// The smaller ratio wins so that the whole layout fits. A 1152 x 1024 window gives min(2, 1) = 1.
// With no window size the scale is 1, which also keeps WindowToReference from dividing by zero.
float Input::WindowScale()
{
    const State& state = GetState();
    if (state.windowWidth <= 0 || state.windowHeight <= 0)
    {
        return 1.0f;
    }
    return std::min(static_cast<float>(state.windowWidth) / ReferenceWidth,
                    static_cast<float>(state.windowHeight) / ReferenceHeight);
}

namespace
{
// Half of the space left over on each axis, in window pixels. The 1152 x 1024 window at scale 1
// leaves 576 x 0, so the offset is (288, 0).
glm::vec2 LayoutOffset(float scale)
{
    const glm::vec2 window = Input::WindowSize();
    if (window.x <= 0.0f || window.y <= 0.0f)
    {
        return glm::vec2(0.0f);
    }
    return (window - glm::vec2(Input::ReferenceWidth, Input::ReferenceHeight) * scale) * 0.5f;
}
} // namespace

// Exact reverse of ReferenceToWindow, without clamping: with an offset of (288, 0) and scale 1,
// window x = 144 lies in the left bar and becomes -144.
glm::vec2 Input::WindowToReference(glm::vec2 window)
{
    const float scale = WindowScale();
    return (window - LayoutOffset(scale)) / scale;
}

glm::vec2 Input::ReferenceToWindow(glm::vec2 reference)
{
    const float scale = WindowScale();
    return LayoutOffset(scale) + reference * scale;
}

} // namespace engine
