/*
 * Drives animation clips on scene objects: a frame hook runs UpdateAll, which moves active
 * animators on through Advance. Play copies a state's clip, loop flag and speed into the playing
 * fields, and Advance works from those copies, writing track values first and calling event
 * methods second. Setters and event methods may destroy the animator or start another state, so
 * the loops compare generation_ with the value they began with and stop on a mismatch. An animator
 * joins the frame pass in OnCreate.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneHook.h"
#include "engine/tween/Tweens.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Holds handles, not pointers, so a destroyed animator reads as empty and UpdateAll can drop it.
std::vector<Handle<Animator>>& Registry()
{
    static std::vector<Handle<Animator>> animators;
    return animators;
}

// A runaway loop (a tiny clip, a huge step) still ends.
constexpr long long kMaxPassesPerStep = 100000;

} // namespace

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, bool loop, float stateSpeed)
{
    State state;
    state.name = name;
    state.clip = clip ? clip->Name() : std::string();
    state.loop = loop;
    state.speed = stateSpeed;
    state.loaded = std::move(clip);
    // A name already present is replaced in place. A run under way keeps its old clip, loop flag
    // and speed until the next Play copies the new ones.
    if (State* existing = FindState(name))
    {
        *existing = std::move(state);
        return;
    }
    states_.push_back(std::move(state));
}

bool Animator::HasState(const std::string& name) const
{
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

// The pointer leads into states_, so it holds only until that list next changes.
Animator::State* Animator::FindState(const std::string& name)
{
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

void Animator::Play(const std::string& state, float normalizedTime)
{
    std::string owner = GetObject() != nullptr ? GetObject()->Name() : std::string();
    State* found = FindState(state);
    if (found == nullptr)
    {
        Log::Warning(Format("Animator on \"{0}\": no state \"{1}\"", owner, state));
        return;
    }
    // A failed load leaves the pointer null, so a later Play tries again.
    if (!found->loaded && !found->clip.empty())
    {
        found->loaded = AnimationClip::Load(found->clip);
    }
    if (!found->loaded)
    {
        Log::Warning(Format("Animator on \"{0}\": state \"{1}\" has no clip to play", owner, state));
        return;
    }
    // Raised only once there is a clip to play: a failed Play returns above and leaves the running
    // state undisturbed.
    ++generation_;
    current_ = found->name;
    clip_ = found->loaded;
    loop_ = found->loop;
    stateSpeed_ = found->speed;
    // NaN and infinity start at 0, negatives are raised to 0, and there is no upper limit. With a
    // 2 s clip, 0.25 starts at 0.5 s; 1.5 starts at 3 s, which a looping state treats as 1 s into
    // its second pass.
    float start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    elapsed_ = static_cast<double>(start) * clip_->Length();
    fresh_ = true;
    playing_ = true;
    warned_.clear();
}

// Keeps the clip and elapsed_, so Time still tells where playback stopped.
void Animator::Stop()
{
    ++generation_;
    playing_ = false;
}

float Animator::Time() const
{
    if (!clip_)
    {
        return 0.0f;
    }
    float length = clip_->Length();
    // elapsed_ runs on across passes, so a loop folds it: 5 s of a 2 s clip reads as 1 s.
    if (loop_ && length > 0.0f)
    {
        return static_cast<float>(std::fmod(elapsed_, static_cast<double>(length)));
    }
    return static_cast<float>(elapsed_);
}

float Animator::NormalizedTime() const
{
    float length = clip_ ? clip_->Length() : 0.0f;
    // No clip or a zero length counts as complete, which also avoids a division by zero.
    return length > 0.0f ? Time() / length : 1.0f;
}

// Keyed by track index, so a track that fails on every frame logs one line per Play, which empties
// the set. A different message for the same track is dropped too.
void Animator::WarnOnce(std::size_t track, const std::string& message)
{
    if (warned_.insert(track).second)
    {
        Log::Warning(Format("Animator on \"{0}\", clip \"{1}\": {2}", GetObject()->Name(), clip_->Name(), message));
    }
}

void Animator::ApplyTracks(const AnimationClip& clip, float time)
{
    Handle<Component> self(this);
    unsigned generation = generation_;
    const std::vector<AnimationClip::Track>& tracks = clip.Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        // A setter or SetActive on the previous track may have ended this run. The handle is
        // tested first, because generation_ cannot be read once the animator is gone; Advance
        // repeats the test after the last track.
        if (!self || generation != generation_)
        {
            return;
        }
        const AnimationClip::Track& track = tracks[i];
        SceneObject* target = track.path.empty() ? GetObject() : GetObject()->FindPath(track.path);
        if (target == nullptr)
        {
            WarnOnce(i, Format("no object at \"{0}\"", track.path));
            continue;
        }
        glm::vec3 value = AnimationClip::Evaluate(track, time);
        Transform& transform = target->GetTransform();
        switch (track.property)
        {
        case AnimationClip::Property::Position: transform.SetLocalPosition(value); break;
        case AnimationClip::Property::Rotation: transform.SetLocalEulerAngles(value); break;
        case AnimationClip::Property::Scale: transform.SetLocalScale(value); break;
        case AnimationClip::Property::Active: target->SetActive(value.x > 0.5f); break;
        case AnimationClip::Property::Float:
        {
            Component* component = nullptr;
            if (!track.component.empty())
            {
                component = target->GetComponent(track.component);
            }
            else
            {
                // Without a component name, the first live component with the setter gets the
                // value, even if later ones have it too.
                for (int c = 0; c < target->ComponentCount() && component == nullptr; ++c)
                {
                    Component* candidate = target->GetComponentAt(c);
                    if (candidate != nullptr && !candidate->IsDestroyed() &&
                        TypeRegistry::HasMethod(*candidate, track.setter))
                    {
                        component = candidate;
                    }
                }
            }
            // Also catches a named component that exists but lacks the setter.
            if (component == nullptr || !TypeRegistry::HasMethod(*component, track.setter))
            {
                WarnOnce(i, Format("no component with \"{0}\" on \"{1}\"", track.setter, track.path));
                continue;
            }
            TypeRegistry::Call(*component, track.setter, MethodArg(value.x));
            break;
        }
        }
    }
}

// Receivers are gathered before the first call, because a called method may add or remove
// components and upset a walk by index. The handles let a component destroyed by an earlier
// receiver be skipped.
bool Animator::FireEvent(const AnimationClip::Event& event, const AnimationClip& clip)
{
    Handle<Component> self(this);
    unsigned generation = generation_;
    SceneObject* object = GetObject();
    std::vector<Handle<Component>> receivers;
    for (int c = 0; c < object->ComponentCount(); ++c)
    {
        Component* component = object->GetComponentAt(c);
        if (component != nullptr && !component->IsDestroyed() && TypeRegistry::HasMethod(*component, event.method))
        {
            receivers.emplace_back(component);
        }
    }
    if (receivers.empty())
    {
        Log::Warning(Format("Animator on \"{0}\": no method \"{1}\" for the event at {2} s of clip \"{3}\"",
                            object->Name(), event.method, event.time, clip.Name()));
        // True, since an unknown method is no reason to skip the clip's later events.
        return true;
    }
    for (const Handle<Component>& receiver : receivers)
    {
        if (Component* component = receiver.Get())
        {
            TypeRegistry::Call(*component, event.method, event.argument);
        }
        if (!self || generation != generation_)
        {
            return false;
        }
    }
    return true;
}

void Animator::Advance(float dt)
{
    if (!playing_ || !clip_)
    {
        return;
    }
    // Held here: an event may play another state and drop the animator's own reference.
    std::shared_ptr<const AnimationClip> clip = clip_;
    Handle<Component> self(this);
    unsigned generation = generation_;
    double step = static_cast<double>(dt) * speed * stateSpeed_;
    // The negated test also catches NaN. A negative speed holds the clip still instead of running
    // it backwards.
    if (!(step > 0.0) || !std::isfinite(step))
    {
        step = 0.0;
    }
    // Cleared even when the step is 0: an event at 0 s then fires in that first frame, and the
    // strict comparison afterwards keeps it from firing twice.
    bool first = fresh_;
    fresh_ = false;
    double before = elapsed_;
    double now = before + step;
    double length = clip->Length();
    bool loops = loop_ && length > 0.0;
    // Overshoot is cut to the end: from 1.9 s of a 2 s clip, a 0.3 s step gives 2.0, not 2.2. A
    // zero-length clip finishes on its first step, even when set to loop.
    bool finished = !loops && now >= length;
    if (finished)
    {
        now = length;
    }
    elapsed_ = now;
    // Values are set before events fire, so the called methods see the objects as they are at the
    // new time.
    ApplyTracks(*clip, static_cast<float>(loops ? std::fmod(now, length) : now));
    if (!self || generation != generation_)
    {
        return;
    }
    // An event fires when the play time passes it; on the first step it may sit exactly on the start.
    auto due = [&](double at) { return (first ? at >= before : at > before) && at <= now; };
    if (loops)
    {
        // Event times are laid along elapsed_ by pass. When a 2 s clip moves from 1.9 to 4.6,
        // passes 0 to 2 are walked and an event at 0.5 falls at 0.5, 2.5 and 4.5; the last two
        // fire.
        long long firstPass = static_cast<long long>(std::floor(before / length));
        long long lastPass = std::min(static_cast<long long>(std::floor(now / length)), firstPass + kMaxPassesPerStep);
        for (long long pass = firstPass; pass <= lastPass; ++pass)
        {
            for (const AnimationClip::Event& event : clip->Events())
            {
                if (due(static_cast<double>(pass) * length + event.time) && !FireEvent(event, *clip))
                {
                    return;
                }
            }
        }
    }
    else
    {
        for (const AnimationClip::Event& event : clip->Events())
        {
            if (due(event.time) && !FireEvent(event, *clip))
            {
                return;
            }
        }
    }
    // Cleared after the events, so IsPlaying is still true inside them. If an event started
    // another state, the return above keeps this from switching the new run off.
    if (finished)
    {
        playing_ = false;
    }
}

void Animator::UpdateAll(float dt, float unscaledDt)
{
    std::vector<Handle<Animator>>& animators = Registry();
    std::erase_if(animators, [](const Handle<Animator>& handle) { return !handle; });
    // The walk uses a copy because Advance can lead to new animators, whose OnCreate grows the
    // registry. They get their first step in the next pass.
    std::vector<Handle<Animator>> snapshot = animators;
    for (const Handle<Animator>& handle : snapshot)
    {
        Animator* animator = handle.Get();
        if (animator != nullptr && animator->IsActiveAndEnabled())
        {
            animator->Advance(animator->unscaled ? unscaledDt : dt);
        }
    }
}

bool Animator::Install(Scene& scene)
{
    // Tweens first, so an animator sees the values the tweens set this frame.
    Tweens::Install(scene);
    static SceneHook hook(FramePhase::AfterUpdate, [](float) { UpdateAll(Clock::DeltaTime(), Clock::UnscaledDeltaTime()); });
    return hook.Install(scene);
}

void Animator::OnCreate()
{
    Registry().emplace_back(this);
    Install(GetObject()->GetScene());
}

void Animator::OnEnable()
{
    // HasState is asked first, so a default name without a state is passed over silently, where
    // Play would log.
    if (!defaultState.empty() && HasState(defaultState))
    {
        Play(defaultState);
    }
}

// A missing or malformed "states" keeps the current list; a proper list, even an empty one,
// replaces it whole.
void Animator::Deserialize(const nlohmann::json& fields)
{
    auto it = fields.find("states");
    if (it == fields.end())
    {
        return;
    }
    if (!it->is_array())
    {
        Log::Warning(Format("Animator on \"{0}\": \"states\" is not a list", GetObject()->Name()));
        return;
    }
    states_.clear();
    for (const nlohmann::json& entry : *it)
    {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        {
            Log::Warning(Format("Animator on \"{0}\": a state without a name is skipped", GetObject()->Name()));
            continue;
        }
        State state;
        state.name = entry["name"].get<std::string>();
        state.clip = entry.value("clip", std::string());
        state.loop = entry.value("loop", false);
        state.speed = entry.value("speed", 1.0f);
        // The clip stays unloaded until Play. Two entries with one name are both kept, and
        // FindState picks the first.
        states_.push_back(std::move(state));
    }
}

// Writes clip names rather than loaded data, under the keys Deserialize reads.
void Animator::Serialize(nlohmann::json& fields) const
{
    nlohmann::json states = nlohmann::json::array();
    for (const State& state : states_)
    {
        states.push_back({{"name", state.name}, {"clip", state.clip}, {"loop", state.loop}, {"speed", state.speed}});
    }
    fields["states"] = std::move(states);
}

} // namespace engine
