#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
};

struct Touch
{
    int id = 0; // the mouse is touch 0; fingers get ids from 1
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // reference-layout pixels (576 x 1024), origin top left
    glm::vec2 windowPosition{0.0f}; // window pixels, origin top left
    glm::vec2 deltaPosition{0.0f};  // reference pixels moved since the last frame
};

struct InputEvent
{
    enum class Type
    {
        Down,
        Up,
        Move,
        Key,  // key: "escape" / "back" (the back key), "backspace", "enter", ...
        Text, // text: UTF-8 typed text
    };
    Type type = Type::Down;
    int id = 0;
    glm::vec2 position{0.0f}; // reference-layout pixels, origin top left
    std::string key;
    std::string text;
};

// Touches and keys as the game reads them, frame by frame. Backends and the scripted input file
// Inject events; BeginFrame (called by the app loop before the scene update) turns the queued events
// into this frame's state. A touch that goes down and up between two frames is seen as Began in one
// frame and Ended in the next, so a quick tap is never lost. An Ended touch is gone the frame after.
class Input
{
public:
    static constexpr float ReferenceWidth = 576.0f;
    static constexpr float ReferenceHeight = 1024.0f;

    static int TouchCount();
    // Null when out of range.
    static const Touch* GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool AnyTouchBegan();
    // A touch is down (Began, Moved or Stationary).
    static bool AnyTouchHeld();

    // The mouse (or the first touch, as the game sees it): touch 0.
    static bool MouseDown();
    static bool MouseHeld();
    static bool MouseUp();
    static glm::vec2 MousePosition();

    // The back key (Escape on desktop) went down this frame.
    static bool BackKeyPressed();
    static bool KeyPressed(std::string_view key);
    // Text typed this frame.
    static const std::string& TextTyped();

    static void Inject(const InputEvent& event);
    static void BeginFrame();
    // Drops every touch, key and queued event (tests, and a window losing focus).
    static void Reset();

    // How the reference layout sits in the window: scaled to fit, centred.
    static void SetWindowSize(int width, int height);
    static glm::vec2 WindowSize();
    static glm::vec2 WindowToReference(glm::vec2 window);
    static glm::vec2 ReferenceToWindow(glm::vec2 reference);
    // Pixels of the window per reference pixel.
    static float WindowScale();
};

} // namespace engine
