#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One message from the host: the receiving object's name, the callback's name and its text.
struct HostMessage
{
    std::string target;
    std::string method;
    std::string text;
    // The frame from which on it may be delivered.
    std::uint64_t dueFrame = 0;
};

// Host messages waiting for the main thread. The host may post from any thread; the bridge takes
// the due ones once per frame, in arrival order. A message posted on the main thread is due the
// frame after the one it was posted in, so it is never handled inside the call that caused it.
class HostMessageQueue
{
public:
    HostMessageQueue();

    // The thread whose posts are stamped with the frame clock; the one that made the queue.
    void SetMainThread(std::thread::id id);

    void Post(std::string target, std::string method, std::string text, std::uint32_t delayFrames = 0);
    // The messages due at this frame, oldest first; later ones stay queued.
    std::vector<HostMessage> TakeDue(std::uint64_t frame);
    std::size_t Size() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::thread::id mainThread_;
    std::vector<HostMessage> messages_;
};
