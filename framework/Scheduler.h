#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Runs callbacks after a number of frames or seconds of game time, once or repeatedly, plus plain
// per-frame callbacks ("updators"). The start-up object advances the one instance once per frame.
class Scheduler
{
public:
    // A callback without arguments. Two callbacks are equal when they name the same method on the
    // same target, so a freshly made Of<&C::M>(obj) finds the entry added with an earlier one.
    // A callback made from a plain function equals only its own copies.
    class OnScheduler
    {
    public:
        OnScheduler() = default;
        explicit OnScheduler(std::function<void()> function);

        template <auto Method, typename Target> static OnScheduler Of(Target* target)
        {
            OnScheduler callback;
            callback.target_ = target;
            callback.method_ = &MethodTag<Method>::tag;
            callback.function_ = [target] { (target->*Method)(); };
            return callback;
        }

        explicit operator bool() const { return static_cast<bool>(function_); }
        void operator()() const;
        friend bool operator==(const OnScheduler& a, const OnScheduler& b);

    private:
        template <auto Method> struct MethodTag
        {
            static inline const char tag = 0;
        };

        const void* target_ = nullptr;
        const void* method_ = nullptr;
        std::uint64_t serial_ = 0; // tells apart callbacks made from plain functions
        std::function<void()> function_;
    };

    struct FrameScheduler
    {
        std::uint32_t ID = 0;
        std::uint32_t Frame = 0;
        std::uint32_t RealFrame = 0;
        bool IsLoop = false;
        OnScheduler Callback;
        bool removed = false;
    };

    struct TimeScheduler
    {
        std::uint32_t ID = 0;
        double RealTime = 0.0; // game time when due; double so long sessions keep their precision
        float Time = 0.0f;
        bool IsLoop = false;
        OnScheduler Callback;
        bool removed = false;
    };

    static Scheduler& Instance();

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Update();

    void AddFrame(std::uint32_t frame, bool loop, OnScheduler callback);
    bool RemoveFrame(const OnScheduler& callback);

    void AddTimer(float time, bool loop, OnScheduler callback);
    bool IsAddTimer(float time, bool loop, const OnScheduler& callback) const;
    bool RemoveTimer(const OnScheduler& callback);

    void AddUpdator(OnScheduler callback);
    bool RemoveUpdator(const OnScheduler& callback);

    // Live entries, for tests and diagnostics.
    std::size_t FrameCount() const;
    std::size_t TimerCount() const;
    std::size_t UpdatorCount() const;
    std::uint32_t CurrentFrame() const { return _curFrame; }

private:
    struct Updator
    {
        OnScheduler Callback;
        bool removed = false;
    };

    void Compact();

    std::vector<FrameScheduler> _frameDelegates;
    std::vector<TimeScheduler> _timeSchedulers;
    std::vector<Updator> _updateScheduler;
    std::uint32_t _curFrame = 0;
    std::uint32_t _curAllotID = 0;
    // While a walk runs, removals only mark entries; the lists are compacted after the advance so
    // a callback that removes entries never shifts the positions the walk is visiting.
    int walking_ = 0;
};
