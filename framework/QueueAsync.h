#pragma once

#include <climits>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace VoExtension
{

// Two queues: producers add to the receiving one while the consumer drains the other. Enqueue and
// the switch share one lock, and the drained items leave the queue under it, so a producer never
// touches the queue being drained. Items of one producer come out in the order it added them.
template <typename T> class QueueAsync
{
public:
    void Enqueue(T t)
    {
        std::lock_guard<std::mutex> guard(locked);
        list[index % 2].push_back(std::move(t));
    }

    // The receiving queue becomes the draining one and the other way round.
    void SwitchQueueIndex()
    {
        std::lock_guard<std::mutex> guard(locked);
        Switch();
    }

    // Switches, then hands every item that was added before the switch to func (when given) in
    // order. The items leave the queue either way.
    void DequeueSafeAll(const std::function<void(T&)>& func = {})
    {
        std::deque<T> drained;
        {
            std::lock_guard<std::mutex> guard(locked);
            Switch();
            drained.swap(list[(index + 1) % 2]);
        }
        if (func)
        {
            for (T& item : drained)
            {
                func(item);
            }
        }
    }

    // Items in the draining queue.
    int Count() const
    {
        std::lock_guard<std::mutex> guard(locked);
        return static_cast<int>(list[(index + 1) % 2].size());
    }

private:
    void Switch()
    {
        // Wraps to 1 before the largest value so that the two queues keep alternating.
        index = index + 1 >= INT_MAX ? 1 : index + 1;
    }

    mutable std::mutex locked;
    std::deque<T> list[2];
    int index = 0;
};

} // namespace VoExtension
