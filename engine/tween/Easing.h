#pragma once

#include <string_view>

namespace engine
{

enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The standard easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; back and elastic
// curves overshoot in between).
class Easing
{
public:
    // t is clamped to 0..1.
    static float Evaluate(Ease ease, float t);
    // By enum name ("OutBack"); false, leaving `ease` alone, for an unknown name.
    static bool Parse(std::string_view name, Ease& ease);
    static std::string_view Name(Ease ease);
    // A critically damped approach of `target`, reaching it in about `smoothTime` seconds without
    // overshooting; `velocity` carries the motion from one call to the next.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
};

} // namespace engine
