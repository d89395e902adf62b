#pragma once

#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenState.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine
{

class SceneObject;

// A handle on one tween, made by the factories below and run by Tweens::Update. Every setter returns
// the handle, so calls chain; on a tween that has ended they do nothing.
//
//   Tween::MoveLocal(object, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A tween starts reading its start value when its delay has passed, plays its passes and then calls
// OnComplete once. It always completes on a later Tweens::Update, never inside the call that made it,
// even when its duration is 0. Tweens run on inactive targets; a destroyed target ends its tweens
// without callbacks.
class Tween
{
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    // A value read through `getter` and written through `setter` (float, glm::vec2, vec3 or vec4): UI
    // anchored positions and sizes, colour alphas, fill amounts.
    template <typename T>
    static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                    T end, float duration, TweenTarget target = {});

    static Tween Move(SceneObject* object, glm::vec3 end, float duration);
    static Tween MoveLocal(SceneObject* object, glm::vec3 end, float duration);
    // Euler degrees in the transform's convention; turns the short way round.
    static Tween Rotate(SceneObject* object, glm::vec3 eulerDegrees, float duration);
    static Tween RotateLocal(SceneObject* object, glm::vec3 eulerDegrees, float duration);
    static Tween RotateQuaternion(SceneObject* object, glm::quat end, float duration);
    static Tween RotateLocalQuaternion(SceneObject* object, glm::quat end, float duration);
    static Tween ScaleLocal(SceneObject* object, glm::vec3 end, float duration);
    // Moves to `end` while hopping `jumps` times `power` high along the world up axis (the ease shapes
    // the move, each hop is a parabola).
    static Tween Jump(SceneObject* object, glm::vec3 end, float power, int jumps, float duration, bool local = false);
    // From the position at the start through every waypoint, at an even speed along the path.
    static Tween Path(SceneObject* object, std::vector<glm::vec3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, bool local = false, int resolution = 10);
    // Calls `callback` once after `seconds`.
    static Tween DelayedCall(float seconds, std::function<void()> callback, TweenTarget target = {});

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` passes (-1 forever); Yoyo plays every second pass backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Run on real time, unaffected by the clock's time scale.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetTarget(TweenTarget target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with `complete` it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Not yet completed or killed.
    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    // Seconds played, the delay included.
    float Elapsed() const;
    TweenId Id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

    // Builds a tween from parts (the factories use it): `begin` reads start values, `apply` writes the value.
    static Tween Make(float duration, TweenTarget target, std::function<void()> begin,
                      std::function<void(float eased, float progress)> apply);

private:
    TweenState* State() const;

    TweenId id_ = 0;
};

template <typename T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T end, float duration, TweenTarget target)
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                      std::is_same_v<T, glm::vec4>,
                  "Tween::To takes float, glm::vec2, glm::vec3 or glm::vec4");
    auto start = std::make_shared<T>();
    return Make(
        duration, target, [getter, start] { *start = getter ? getter() : T{}; },
        [setter, start, end](float eased, float) {
            if (setter)
            {
                setter(*start + (end - *start) * eased);
            }
        });
}

} // namespace engine
