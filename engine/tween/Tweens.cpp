/*
 * Runs tweens from one function-local registry that the static methods share. Add puts a new state
 * in pending and in the id map; Update moves pending into active, advances each state there and
 * sweeps out the killed ones. Advance and Finish end a tween only by setting its killed flag. The
 * next sweep of its list frees the state and drops its id, so until then Find can return a tween
 * that has ended.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/SceneHook.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine
{

namespace
{

struct Registry
{
    std::vector<std::unique_ptr<TweenState>> active;
    // Made since the last pass began; they join at the start of the next.
    std::vector<std::unique_ptr<TweenState>> pending;
    // The states sit behind unique_ptr, so these pointers stay valid when a state moves from
    // pending to active or a vector grows.
    std::unordered_map<TweenId, TweenState*> byId;
    TweenId nextId = 1;
    bool updating = false;
};

Registry& R()
{
    static Registry registry;
    return registry;
}

// A yoyo of an even number of passes ends where it began.
float FinalProgress(const TweenState& state)
{
    // Two yoyo passes end at 0 and three end at 1. Endless loops (-1) fail the > 0 test and give
    // 1, which is where completing such a tween by hand leaves it.
    return state.loopType == LoopType::Yoyo && state.loops > 0 && state.loops % 2 == 0 ? 0.0f : 1.0f;
}

void Apply(TweenState& state, float progress)
{
    if (state.apply)
    {
        state.apply(Easing::Evaluate(state.ease, progress), progress);
    }
}

void Begin(TweenState& state)
{
    if (!state.started)
    {
        // Set before the call, so a begin that leads back here does not run twice.
        state.started = true;
        if (state.begin)
        {
            state.begin();
        }
    }
}

void Advance(TweenState& state, float dt)
{
    if (state.killed)
    {
        return;
    }
    if (!state.target.Alive())
    {
        state.killed = true;
        return;
    }
    if (state.paused)
    {
        return;
    }
    // A zero, negative or non-finite step adds no time, but a tween past its delay still applies
    // its current value.
    if (dt > 0.0f && std::isfinite(dt))
    {
        state.time += dt;
    }
    if (state.time < state.delay)
    {
        return;
    }
    Begin(state);
    // begin, apply and onUpdate are outside code that may end this very tween, so the flag is
    // checked again before going on.
    if (state.killed)
    {
        return;
    }
    double played = state.time - state.delay;
    bool finished = false;
    float progress = 1.0f;
    // Without a duration there is nothing to divide by: the tween finishes in its first pass at
    // progress 1, whatever its loops and loop type.
    if (state.duration <= 0.0f)
    {
        finished = true;
    }
    else
    {
        double passes = played / state.duration;
        if (state.loops >= 0 && passes >= state.loops)
        {
            finished = true;
            progress = FinalProgress(state);
        }
        else
        {
            // With duration 2 and 3.5 played, passes is 1.75, pass is 1 and progress is 0.75. Pass
            // 1 is odd, so a yoyo runs it backwards and gets 0.25.
            double pass = std::floor(passes);
            progress = static_cast<float>(passes - pass);
            if (state.loopType == LoopType::Yoyo && static_cast<long long>(pass) % 2 == 1)
            {
                progress = 1.0f - progress;
            }
        }
    }
    Apply(state, progress);
    if (state.killed)
    {
        return;
    }
    if (state.onUpdate)
    {
        state.onUpdate();
    }
    if (finished)
    {
        // Marked first, so Count, IsTweening and the kill methods already treat the tween as ended
        // when called from onComplete.
        state.killed = true;
        if (auto callback = std::move(state.onComplete))
        {
            callback();
        }
    }
}

void Sweep(std::vector<std::unique_ptr<TweenState>>& list)
{
    std::erase_if(list, [](const std::unique_ptr<TweenState>& state) {
        if (state->killed)
        {
            R().byId.erase(state->id);
            return true;
        }
        return false;
    });
}

template <typename F> void ForEachLive(F&& function)
{
    // Ids first: callbacks may add or end tweens while the lists are walked.
    std::vector<TweenId> ids;
    for (auto* list : {&R().active, &R().pending})
    {
        for (const auto& state : *list)
        {
            if (!state->killed)
            {
                ids.push_back(state->id);
            }
        }
    }
    // Each id is looked up again because an earlier call may have killed the tween or freed it
    // through Reset. Tweens added meanwhile are not in ids and are left alone.
    for (TweenId id : ids)
    {
        auto it = R().byId.find(id);
        if (it != R().byId.end() && !it->second->killed)
        {
            function(*it->second);
        }
    }
}

} // namespace

void Tweens::Update(float dt, float unscaledDt)
{
    Registry& r = R();
    // Tweens killed before their first pass are dropped here and never advance.
    Sweep(r.pending);
    for (auto& state : r.pending)
    {
        r.active.push_back(std::move(state));
    }
    r.pending.clear();
    r.updating = true;
    // Callbacks add to pending, and Reset only marks states while updating is set, so active keeps
    // its size during the loop as long as no callback calls Update itself.
    std::size_t count = r.active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        TweenState& state = *r.active[i];
        Advance(state, state.unscaled ? unscaledDt : dt);
    }
    r.updating = false;
    Sweep(r.active);
}

bool Tweens::Install(Scene& scene)
{
    static SceneHook hook(FramePhase::AfterUpdate, [](float) { Update(Clock::DeltaTime(), Clock::UnscaledDeltaTime()); });
    return hook.Install(scene);
}

int Tweens::KillTarget(TweenTarget target, bool complete)
{
    // An unset target would equal that of each tween made without one, so it is turned away
    // instead of ending them all.
    if (!target.IsSet())
    {
        return 0;
    }
    int count = 0;
    ForEachLive([&](TweenState& state) {
        if (state.target == target)
        {
            Finish(state, complete);
            ++count;
        }
    });
    return count;
}

void Tweens::KillAll(bool complete)
{
    ForEachLive([&](TweenState& state) { Finish(state, complete); });
}

bool Tweens::IsTweening(TweenTarget target)
{
    if (!target.IsSet())
    {
        return false;
    }
    for (auto* list : {&R().active, &R().pending})
    {
        for (const auto& state : *list)
        {
            if (!state->killed && state->target == target)
            {
                return true;
            }
        }
    }
    return false;
}

int Tweens::Count()
{
    int count = 0;
    for (auto* list : {&R().active, &R().pending})
    {
        for (const auto& state : *list)
        {
            count += !state->killed;
        }
    }
    return count;
}

void Tweens::Reset()
{
    Registry& r = R();
    // Clearing the lists now would destroy the state whose callback is running. Marked states go
    // later: active ones in the sweep that ends this Update, pending ones at the start of the
    // next.
    if (r.updating)
    {
        for (auto* list : {&r.active, &r.pending})
        {
            for (auto& state : *list)
            {
                state->killed = true;
            }
        }
        return;
    }
    r.active.clear();
    r.pending.clear();
    // nextId is kept, so an id from before the reset never matches a newer tween.
    r.byId.clear();
}

TweenState& Tweens::Add(std::unique_ptr<TweenState> state)
{
    Registry& r = R();
    // Ids start at 1, so the default id 0 is never in the map.
    state->id = r.nextId++;
    TweenState& ref = *state;
    r.byId.emplace(ref.id, &ref);
    r.pending.push_back(std::move(state));
    return ref;
}

TweenState* Tweens::Find(TweenId id)
{
    auto it = R().byId.find(id);
    return it == R().byId.end() ? nullptr : it->second;
}

void Tweens::Finish(TweenState& state, bool complete)
{
    if (state.killed)
    {
        return;
    }
    if (!complete || !state.target.Alive())
    {
        state.killed = true;
        return;
    }
    // A tween completed during its delay has not read its start values yet, and this does it
    // before the end value is applied.
    Begin(state);
    if (state.killed)
    {
        return;
    }
    // Matches where Advance would finish, including progress 1 for a tween without duration.
    // onUpdate is not called on this path.
    Apply(state, state.duration > 0.0f ? FinalProgress(state) : 1.0f);
    state.killed = true;
    // Moved into a local, so the callable outlives the state if it calls Reset outside an update.
    if (auto callback = std::move(state.onComplete))
    {
        callback();
    }
}

} // namespace engine
