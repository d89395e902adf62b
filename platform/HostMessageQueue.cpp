#include "platform/HostMessageQueue.h"

#include "engine/time/Clock.h"

#include <utility>

HostMessageQueue::HostMessageQueue() : mainThread_(std::this_thread::get_id())
{
}

void HostMessageQueue::SetMainThread(std::thread::id id)
{
    std::lock_guard<std::mutex> guard(lock_);
    mainThread_ = id;
}

void HostMessageQueue::Post(std::string target, std::string method, std::string text, std::uint32_t delayFrames)
{
    HostMessage message{std::move(target), std::move(method), std::move(text), 0};
    std::lock_guard<std::mutex> guard(lock_);
    // Only the main thread may read the frame clock. A post from the host's own thread is due at
    // the next take, which is still a later frame than the one the host was called in.
    if (std::this_thread::get_id() == mainThread_)
    {
        message.dueFrame = static_cast<std::uint64_t>(engine::Clock::FrameCount()) + 1 + delayFrames;
    }
    messages_.push_back(std::move(message));
}

std::vector<HostMessage> HostMessageQueue::TakeDue(std::uint64_t frame)
{
    std::vector<HostMessage> due;
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<HostMessage> waiting;
    for (auto& message : messages_)
    {
        (message.dueFrame <= frame ? due : waiting).push_back(std::move(message));
    }
    messages_.swap(waiting);
    return due;
}

std::size_t HostMessageQueue::Size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return messages_.size();
}

void HostMessageQueue::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    messages_.clear();
}
