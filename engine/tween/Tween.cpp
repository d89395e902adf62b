/*
 * Builds tweens and gives out handles to control them. Each factory packs its work into two
 * closures, begin and apply, which share the start value through a shared_ptr: begin must run
 * first to fill it, then apply writes the blended value. Make hands the state to Tweens, which
 * owns it, and the handle keeps only the id. Every setter and query looks the state up again
 * through State, so a handle may outlive its tween.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace engine
{

namespace
{

// Position, rotation or scale of an object in world or local space.
struct PositionAccess
{
    bool local;
    glm::vec3 Get(const Transform& t) const { return local ? t.LocalPosition() : t.Position(); }
    void Set(Transform& t, const glm::vec3& v) const { local ? t.SetLocalPosition(v) : t.SetPosition(v); }
};

struct RotationAccess
{
    bool local;
    glm::quat Get(const Transform& t) const { return local ? t.LocalRotation() : t.Rotation(); }
    void Set(Transform& t, const glm::quat& q) const { local ? t.SetLocalRotation(q) : t.SetRotation(q); }
};

// On false the factories return a default handle with id 0, on which chained setters do nothing,
// so callers need no null check of their own.
bool Present(SceneObject* object, const char* kind)
{
    if (object == nullptr)
    {
        Log::Warning(Format("Tween: {0} of a missing object ignored", kind));
        return false;
    }
    return true;
}

Tween MoveTween(SceneObject* object, glm::vec3 end, float duration, bool local)
{
    if (!Present(object, "move"))
    {
        return Tween();
    }
    // The closures run on later frames, so they keep an ObjectRef instead of the raw pointer.
    ObjectRef ref(object);
    PositionAccess access{local};
    auto start = std::make_shared<glm::vec3>();
    return Tween::Make(
        duration, object, [ref, access, start] { *start = access.Get(ref->GetTransform()); },
        [ref, access, start, end](float eased, float) {
            // The blend isn't clamped, which lets overshooting eases pass the end: from 0 to 10,
            // an eased value of 1.1 gives 11.
            access.Set(ref->GetTransform(), *start + (end - *start) * eased);
        });
}

Tween RotateTween(SceneObject* object, glm::quat end, float duration, bool local)
{
    if (!Present(object, "rotation"))
    {
        return Tween();
    }
    ObjectRef ref(object);
    RotationAccess access{local};
    auto start = std::make_shared<glm::quat>();
    // slerp expects unit quaternions, and RotateQuaternion accepts whatever the caller passes.
    end = glm::normalize(end);
    return Tween::Make(
        duration, object, [ref, access, start] { *start = access.Get(ref->GetTransform()); },
        [ref, access, start, end](float eased, float progress) {
            // The last step lands exactly on the target, whatever rounding the slerp has.
            access.Set(ref->GetTransform(), progress >= 1.0f && eased == 1.0f ? end : glm::slerp(*start, end, eased));
        });
}

} // namespace

Tween Tween::Make(float duration, TweenTarget target, std::function<void()> begin,
                  std::function<void(float eased, float progress)> apply)
{
    // The one live scene runs the tween pass; asking again costs a lookup.
    Tweens::Install(Scene::Current());
    auto state = std::make_unique<TweenState>();
    // Zero, negative, NaN and infinite durations all become 0.
    state->duration = duration > 0.0f && std::isfinite(duration) ? duration : 0.0f;
    state->target = target;
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    // Ownership moves to Tweens here; only the id is kept.
    return Tween(Tweens::Add(std::move(state)).id);
}

Tween Tween::Move(SceneObject* object, glm::vec3 end, float duration)
{
    return MoveTween(object, end, duration, false);
}

Tween Tween::MoveLocal(SceneObject* object, glm::vec3 end, float duration)
{
    return MoveTween(object, end, duration, true);
}

Tween Tween::Rotate(SceneObject* object, glm::vec3 eulerDegrees, float duration)
{
    return RotateTween(object, Transform::EulerToQuat(eulerDegrees), duration, false);
}

Tween Tween::RotateLocal(SceneObject* object, glm::vec3 eulerDegrees, float duration)
{
    return RotateTween(object, Transform::EulerToQuat(eulerDegrees), duration, true);
}

Tween Tween::RotateQuaternion(SceneObject* object, glm::quat end, float duration)
{
    return RotateTween(object, end, duration, false);
}

Tween Tween::RotateLocalQuaternion(SceneObject* object, glm::quat end, float duration)
{
    return RotateTween(object, end, duration, true);
}

Tween Tween::ScaleLocal(SceneObject* object, glm::vec3 end, float duration)
{
    if (!Present(object, "scale"))
    {
        return Tween();
    }
    ObjectRef ref(object);
    auto start = std::make_shared<glm::vec3>();
    return Make(
        duration, object, [ref, start] { *start = ref->GetTransform().LocalScale(); },
        [ref, start, end](float eased, float) { ref->GetTransform().SetLocalScale(*start + (end - *start) * eased); });
}

Tween Tween::Jump(SceneObject* object, glm::vec3 end, float power, int jumps, float duration, bool local)
{
    if (!Present(object, "jump"))
    {
        return Tween();
    }
    ObjectRef ref(object);
    PositionAccess access{local};
    auto start = std::make_shared<glm::vec3>();
    // At least one hop, so a count of 0 or less still gives a single arc.
    int hops = std::max(1, jumps);
    return Make(
        duration, object, [ref, access, start] { *start = access.Get(ref->GetTransform()); },
        [ref, access, start, end, power, hops](float eased, float progress) {
            // Hops follow raw progress, not the eased value, so each takes the same time whatever
            // the ease. With 2 hops, progress 0.25 gives phase 0.5 and hop 0.5, and 4 * 0.5 * 0.5
            // = 1 puts the object a full `power` above the line.
            float phase = progress * static_cast<float>(hops);
            float hop = progress >= 1.0f ? 0.0f : phase - std::floor(phase);
            glm::vec3 position = *start + (end - *start) * eased;
            position.y += power * 4.0f * hop * (1.0f - hop);
            access.Set(ref->GetTransform(), position);
        });
}

Tween Tween::Path(SceneObject* object, std::vector<glm::vec3> waypoints, float duration, PathType type, bool local,
                  int resolution)
{
    if (!Present(object, "path"))
    {
        return Tween();
    }
    if (waypoints.empty())
    {
        Log::Warning("Tween: path without waypoints ignored");
        return Tween();
    }
    ObjectRef ref(object);
    PositionAccess access{local};
    // The path can't be built yet, because its first point is the object's position when the tween
    // begins. This shared slot is filled by begin and read by apply.
    auto path = std::make_shared<std::unique_ptr<TweenPath>>();
    return Make(
        duration, object,
        [ref, access, path, waypoints, type, resolution] {
            std::vector<glm::vec3> points;
            points.reserve(waypoints.size() + 1);
            // The start position joins the waypoints, so even one waypoint makes a segment.
            // TweenPath::Evaluate clamps its input, so an overshooting ease stops at the path's
            // ends here instead of passing them.
            points.push_back(access.Get(ref->GetTransform()));
            points.insert(points.end(), waypoints.begin(), waypoints.end());
            *path = std::make_unique<TweenPath>(std::move(points), type, resolution);
        },
        [ref, access, path](float eased, float) { access.Set(ref->GetTransform(), (*path)->Evaluate(eased)); });
}

// A tween of no length with nothing to read or write; all the waiting is in the delay. The
// callback occupies the OnComplete slot, so setting OnComplete on the returned handle replaces it.
Tween Tween::DelayedCall(float seconds, std::function<void()> callback, TweenTarget target)
{
    Tween tween = Make(0.0f, target, nullptr, nullptr);
    tween.SetDelay(seconds).OnComplete(std::move(callback));
    return tween;
}

// Null for an empty handle, for an id Tweens no longer finds, and for a tween marked killed but
// still stored. Going through here is what makes the other methods harmless on ended tweens.
TweenState* Tween::State() const
{
    TweenState* state = id_ != 0 ? Tweens::Find(id_) : nullptr;
    return state != nullptr && !state->killed ? state : nullptr;
}

Tween& Tween::SetEase(Ease ease)
{
    if (TweenState* state = State())
    {
        state->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (TweenState* state = State())
    {
        // As with durations, negative, NaN and infinite delays become 0.
        state->delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (TweenState* state = State())
    {
        // Any negative count means forever and is stored as -1; 0 is raised to 1, so at least one
        // pass plays.
        state->loops = loops < 0 ? -1 : std::max(1, loops);
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (TweenState* state = State())
    {
        state->unscaled = unscaled;
    }
    return *this;
}

// Changes only the target recorded in the state. The closures keep the object they captured, so
// the tween goes on moving the same one.
Tween& Tween::SetTarget(TweenTarget target)
{
    if (TweenState* state = State())
    {
        state->target = target;
    }
    return *this;
}

// Holds a single callback: a second call replaces the first, and the same goes for OnComplete.
Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (TweenState* state = State())
    {
        state->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (TweenState* state = State())
    {
        state->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete)
{
    if (TweenState* state = State())
    {
        Tweens::Finish(*state, complete);
    }
}

void Tween::Pause()
{
    if (TweenState* state = State())
    {
        state->paused = true;
    }
}

void Tween::Play()
{
    if (TweenState* state = State())
    {
        state->paused = false;
    }
}

bool Tween::IsActive() const
{
    return State() != nullptr;
}

// Looks only at the pause flag, so a tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const
{
    const TweenState* state = State();
    return state != nullptr && !state->paused;
}

// The length given to the factory after Make's correction, without delay or loops. An ended tween
// also gives 0, so use IsActive to tell it from a tween of no length.
float Tween::Duration() const
{
    const TweenState* state = State();
    return state != nullptr ? state->duration : 0.0f;
}

float Tween::Elapsed() const
{
    const TweenState* state = State();
    return state != nullptr ? static_cast<float>(state->time) : 0.0f;
}

} // namespace engine
