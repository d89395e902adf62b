#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine
{

// What a routine can wait for. Every wait lasts at least until the next frame, except a WaitUntil
// whose condition already holds.
struct NextFrame
{
};
// Game seconds (scaled by Clock::TimeScale).
struct WaitSeconds
{
    float seconds = 0.0f;
};
// Unscaled seconds.
struct WaitRealSeconds
{
    float seconds = 0.0f;
};
// Checked once per frame until it holds.
struct WaitUntil
{
    std::function<bool()> condition;
};

// A timed step routine: a C++20 coroutine started on a component with Component::StartRoutine.
//
//   engine::Routine Fade() { for (...) { ...; co_await engine::NextFrame{}; } }
//   StartRoutine(Fade(), "Fade");
//
// It runs at once up to its first co_await; after that the scene resumes it once per frame, after the
// components' Update and before LateUpdate. A routine may co_await another Routine, which then runs
// inside it and ends it the same way. Write routines as member or free functions: a lambda
// coroutine's captures do not live in the coroutine frame.
class Routine
{
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    enum class WaitKind
    {
        None,
        Frame,
        Seconds,
        RealSeconds,
        Condition,
    };

    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        std::uint64_t frame = 0;
        double until = 0.0;
        std::function<bool()> condition;
        HandleType child;
        bool failed = false;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame wait);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        struct ConditionAwaiter
        {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ConditionAwaiter await_transform(WaitUntil wait);
        struct ChildAwaiter
        {
            promise_type* parent;
            HandleType child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() noexcept;
        };
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(HandleType handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Engine side: runs the first step (to the first co_await). False once the routine is over.
    bool Start();
    // Engine side: resumes the routine when what it waits for is over. False once it is over.
    bool Step();

private:
    static bool StepHandle(HandleType handle);
    static bool WaitOver(const promise_type& promise);

    HandleType handle_;
};

} // namespace engine
