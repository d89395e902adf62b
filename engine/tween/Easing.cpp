/*
 * Turns tween progress into eased progress with closed-form curves, converts curves to and from
 * their names, and steps a damped approach to a target. Evaluate settles both ends itself, so its
 * formulas only see t strictly between 0 and 1. The In and Out curves mirror each other, and the
 * InOut ones squeeze one shape into each half, meeting at 0.5. Nothing is stored here:
 * SmoothDamp's only memory is the velocity its caller hands back on the next call.
 */
#include "engine/tween/Easing.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine
{

namespace
{

constexpr float kPi = glm::pi<float>();
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness that meet at height 1. Since n equals d * d, the first
// reaches 1 at t = 1/d (about 0.364). The others are centred on 1.5/d, 2.25/d and 2.625/d, and
// their added constants are the low points: at t = 1.5/d the result is 0.75.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
    {
        return n * t * t;
    }
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        r *= t;
    }
    return r;
}

float InPower(float t, int n)
{
    return Power(t, n);
}

float OutPower(float t, int n)
{
    return 1.0f - Power(1.0f - t, n);
}

// The factor 2^(n-1) makes the first half end at 0.5: for n = 3, 4 * 0.125 = 0.5. The second half
// starts there too, as 1 - 1/2.
float InOutPower(float t, int n)
{
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Must stay in the order of the Ease enum, because Parse casts an index to Ease and Name indexes
// with the enum value. A new curve needs its entry at the same position in both.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad", "InCubic",
    "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart", "InQuint",    "OutQuint",  "InOutQuint",
    "InExpo",     "OutExpo",    "InOutExpo",    "InCirc",     "OutCirc",   "InOutCirc",   "InBack",    "OutBack",
    "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",  "InOutBounce",
};

} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // Written as a negated comparison so that NaN also ends here and yields 0.
    if (!(t > 0.0f))
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // Only approaches 0 at the start (2^-10, about 0.001), so the exact 0 comes from the check
    // above.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    // Dips below 0 before rising, to about -0.1 near t = 0.42.
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
        return 1.0f + (kBack + 1.0f) * Power(t - 1.0f, 3) + kBack * Power(t - 1.0f, 2);
    case Ease::InOutBack:
    {
        constexpr float c = kBack * 1.525f;
        return t < 0.5f ? (Power(2.0f * t, 2) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                        : (Power(2.0f * t - 2.0f, 2) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
    }
    // The phase offset puts the sine at -1 when t = 1, so the curve ends on 1: (10 - 10.75) * 2π/3
    // = -π/2.
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic:
    {
        constexpr float c = 2.0f * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which behaves as Linear; Name reports the same.
    return t;
}

// The match is exact and case-sensitive.
bool Easing::Parse(std::string_view name, Ease& ease)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        if (kNames[i] == name)
        {
            ease = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view Easing::Name(Ease ease)
{
    auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Linear");
}


float Easing::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace engine
