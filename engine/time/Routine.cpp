/*
 * Runs coroutines step by step against the Clock. Each co_await passes through an await_transform
 * that records in the promise what to wait for; Step later checks that record and resumes the
 * coroutine once it is met. A routine awaiting another holds it as its child, forming a chain that
 * is stepped from the innermost end. Clock::Advance has to come between steps, since recorded
 * waits need a later frame number.
 */
#include "engine/time/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Clock.h"

#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    // The exception ends here: the coroutine goes on to its final suspend and counts as done, so a
    // parent waiting for it carries on.
    failed = true;
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("a routine stopped on an exception: ") + error.what());
    }
    catch (...)
    {
        Log::Error("a routine stopped on an exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    wait = WaitKind::Frame;
    frame = Clock::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait_)
{
    wait = WaitKind::Seconds;
    frame = Clock::FrameCount();
    // The end is fixed now, in game time: 0.5 seconds awaited at time 2.0 end at 2.5, and a time
    // scale of 0 holds the wait.
    until = Clock::Time() + static_cast<double>(wait_.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds wait_)
{
    wait = WaitKind::RealSeconds;
    frame = Clock::FrameCount();
    until = Clock::RealTime() + static_cast<double>(wait_.seconds);
    return {};
}

Routine::promise_type::ConditionAwaiter Routine::promise_type::await_transform(WaitUntil wait_)
{
    // An empty condition counts as met, and the coroutine then continues without suspending.
    if (!wait_.condition || wait_.condition())
    {
        return ConditionAwaiter{true};
    }
    wait = WaitKind::Condition;
    frame = Clock::FrameCount();
    condition = std::move(wait_.condition);
    return ConditionAwaiter{false};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child)
{
    HandleType handle = child.handle_;
    // Takes the frame from the temporary Routine, whose destructor would otherwise destroy it.
    child.handle_ = nullptr;
    if (handle)
    {
        // The child's first step runs at once, as a started routine's does.
        handle.resume();
    }
    return ChildAwaiter{this, handle};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept
{
    parent->wait = WaitKind::None;
    parent->child = child;
    // Ownership is now with the parent's promise; clearing this keeps await_resume from destroying
    // the child a second time.
    child = nullptr;
    return true;
}

void Routine::promise_type::ChildAwaiter::await_resume() noexcept
{
    // Ready at once: the child never became the parent's, so it is freed here.
    if (child)
    {
        child.destroy();
        child = nullptr;
    }
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (handle_)
        {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

namespace
{
void DestroyChain(Routine::HandleType handle)
{
    while (handle)
    {
        // The child is read first because the promise lives in the frame that destroy frees.
        Routine::HandleType child = handle.promise().child;
        handle.promise().child = nullptr;
        handle.destroy();
        handle = child;
    }
}
} // namespace

Routine::~Routine()
{
    DestroyChain(handle_);
}

bool Routine::Start()
{
    if (!handle_ || handle_.done())
    {
        return false;
    }
    handle_.resume();
    return !handle_.done();
}

bool Routine::Step()
{
    return StepHandle(handle_);
}

bool Routine::WaitOver(const promise_type& promise)
{
    const bool laterFrame = Clock::FrameCount() > promise.frame;
    switch (promise.wait)
    {
    case WaitKind::None: return true;
    case WaitKind::Frame: return laterFrame;
    // The small tolerance keeps rounding in the summed time from costing an extra frame.
    case WaitKind::Seconds: return laterFrame && Clock::Time() + 1e-6 >= promise.until;
    case WaitKind::RealSeconds: return laterFrame && Clock::RealTime() + 1e-6 >= promise.until;
    case WaitKind::Condition: return laterFrame && (!promise.condition || promise.condition());
    }
    return true;
}

bool Routine::StepHandle(HandleType handle)
{
    if (!handle || handle.done())
    {
        return false;
    }
    promise_type& promise = handle.promise();
    if (promise.child)
    {
        // While the child is still running the parent stays suspended. Once it ends, its chain is
        // freed and the parent resumes within this same step, without losing a frame.
        if (StepHandle(promise.child))
        {
            return true;
        }
        DestroyChain(promise.child);
        promise.child = nullptr;
    }
    else if (!WaitOver(promise))
    {
        return true;
    }
    // The old wait is cleared before resuming, because the coroutine may record its next one
    // during resume.
    promise.wait = WaitKind::None;
    promise.condition = nullptr;
    handle.resume();
    return !handle.done();
}

} // namespace engine
