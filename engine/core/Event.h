#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine
{

class EventBase;

// Every Event registers itself here, so tests can empty all static events between cases.
class EventRegistry
{
public:
    // Disconnects every subscriber of every Event that exists now.
    static void ResetAll();
    // Number of Events alive (tests use it to check registration).
    static std::size_t EventCount();

private:
    friend class EventBase;
    struct State
    {
        std::mutex mutex;
        std::unordered_set<EventBase*> events;
    };
    // Never destroyed: static Events of other translation units may outlive any ordinary static.
    static State& Get()
    {
        static State* state = new State();
        return *state;
    }
};

class EventBase
{
public:
    virtual ~EventBase()
    {
        auto& state = EventRegistry::Get();
        std::lock_guard lock(state.mutex);
        state.events.erase(this);
    }
    virtual void Clear() = 0;

protected:
    EventBase()
    {
        auto& state = EventRegistry::Get();
        std::lock_guard lock(state.mutex);
        state.events.insert(this);
    }
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
};

inline void EventRegistry::ResetAll()
{
    std::vector<EventBase*> events;
    {
        auto& state = Get();
        std::lock_guard lock(state.mutex);
        events.assign(state.events.begin(), state.events.end());
    }
    for (EventBase* event : events)
    {
        event->Clear();
    }
}

inline std::size_t EventRegistry::EventCount()
{
    auto& state = Get();
    std::lock_guard lock(state.mutex);
    return state.events.size();
}

namespace detail
{
struct SlotState
{
    bool connected = true;
};
} // namespace detail

// A subscription. Scoped: it disconnects when destroyed, unless Release() gave it up for good.
class Connection
{
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : slot_(std::move(other.slot_)) { other.slot_.reset(); }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            Disconnect();
            slot_ = std::move(other.slot_);
            other.slot_.reset();
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect()
    {
        if (auto slot = slot_.lock())
        {
            slot->connected = false;
        }
        slot_.reset();
    }
    bool Connected() const
    {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }
    // Keeps the subscription for the life of the event (subscribers that never unsubscribe).
    void Release() { slot_.reset(); }

private:
    std::weak_ptr<detail::SlotState> slot_;
};

// A multicast event. A raise walks a snapshot of the subscribers: one connected during the raise is
// first called by the next raise; one disconnected during the raise is skipped from then on.
template <typename... Args> class Event : public EventBase
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() override = default;

    [[nodiscard]] Connection Connect(Handler handler)
    {
        Purge();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slots_.push_back(slot);
        return Connection(std::shared_ptr<detail::SlotState>(slot, &slot->state));
    }

    void Raise(Args... args)
    {
        if (slots_.empty())
        {
            return;
        }
        std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        ++raising_;
        for (const auto& slot : snapshot)
        {
            if (slot->state.connected && slot->handler)
            {
                slot->handler(args...);
            }
        }
        --raising_;
        Purge();
    }

    void Clear() override
    {
        for (const auto& slot : slots_)
        {
            slot->state.connected = false;
        }
        slots_.clear();
    }

    // Connected subscribers.
    std::size_t Count() const
    {
        return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(),
                                                       [](const auto& slot) { return slot->state.connected; }));
    }

private:
    struct Slot
    {
        detail::SlotState state;
        Handler handler;
    };

    void Purge()
    {
        if (raising_ > 0)
        {
            return;
        }
        std::erase_if(slots_, [](const auto& slot) { return !slot->state.connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int raising_ = 0;
};

} // namespace engine
