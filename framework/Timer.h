#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A set of frame-time timers: one-shot ones and ones that repeat a number of times, known by id.
// Timers added or removed while the set advances (from inside a timer's action) join or leave it
// at the end of that advance.
class Timer
{
public:
    enum class TimeState
    {
        Idle = 0,
        Run = 1,
        Complite = 2,
        Count = 3,
    };

    // Which list a timer is in.
    enum class TimePos
    {
        Space = 0,
        Addlist = 1,
        Runlist = 2,
        Removelist = 3,
        Count = 4,
    };

    class TimeData
    {
    public:
        virtual ~TimeData() = default;

        // Runs the timer's action; true when it ran.
        virtual bool Excute() { return true; }
        void Reset();
        // One step; true when the last period has fired.
        bool UpdateTime(float dt);

        bool idle() const { return state != TimeState::Run; }
        bool runing() const { return state == TimeState::Run; }

        std::uint32_t id = 0;
        float usedtime = 0.0f;
        float duration = 1.0f;
        int repeatMax = 1;
        int repeatCur = 0;
        bool enable = true;
        TimeState state = TimeState::Idle;
        TimePos pos = TimePos::Space;
    };

    // A timer that runs a function.
    class TimeData0 : public TimeData
    {
    public:
        bool Excute() override;
        // Not added to any set yet.
        static std::shared_ptr<TimeData0> create(float d, std::function<void()> func);

        std::function<void()> func;
    };

    using TimeDataPtr = std::shared_ptr<TimeData>;

    std::uint32_t AddTimer(float delay, std::function<void()> func);
    // func runs repeatMaxTimes times, interval apart.
    std::uint32_t AddSchedule(float interval, int repeatMaxTimes, std::function<void()> func);
    // Gives t the next id and adds it (deferred during an advance).
    std::uint32_t Add0(const TimeDataPtr& t);
    std::uint32_t generiteId();

    // The timer with that id, running or waiting to join; null when there is none.
    TimeDataPtr Find(std::uint32_t id) const;
    void SetActive(std::uint32_t id, bool b);
    // Takes the timer out (at the end of the advance when one is running). A timer that is still
    // waiting to join never runs.
    void RemoveTimer(std::uint32_t id);
    void Delete(const TimeDataPtr& t);
    // Adds t again under a new id; 0 when it is already running.
    std::uint32_t Run(const TimeDataPtr& t);
    void Restart(const TimeDataPtr& t);

    void ClearAll();
    void RemoveAll() {}
    // Timers in the running set.
    int count() const { return static_cast<int>(times.size()); }

    // One advance; false when this advance's removals left the set empty.
    bool Update(float dt);

private:
    void Detach(const TimeDataPtr& t);

    std::uint32_t id_count = 1;
    std::vector<TimeDataPtr> times; // in order of addition; a timer is never in it twice
    std::vector<TimeDataPtr> addlist;
    std::vector<TimeDataPtr> dellist;
    bool hasAdd = false;
    bool hasDel = false;
    bool isRuntime = false;
};
