/*
 * Builds animation clips from JSON, keeps loaded ones in a process-wide cache and samples their
 * tracks at a given time. Load finds and parses the file, then FromJson reads it entry by entry,
 * leaving out malformed parts, and hands tracks and events to AddTrack and AddEvent. Those two
 * keep everything in time order, which the binary search in Evaluate depends on, so a track filled
 * by hand must be sorted before it is evaluated.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine
{

namespace
{

// Null entries are kept as well and stand for clips that failed to load.
std::map<std::string, std::shared_ptr<const AnimationClip>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

bool ReadNumber(const nlohmann::json& value, float& out)
{
    if (!value.is_number())
    {
        return false;
    }
    out = value.get<float>();
    // Checked after narrowing, because a finite JSON number such as 1e300 does not fit a float.
    // out has been overwritten by then, even when the result is false.
    return std::isfinite(out);
}

// The property decides the accepted JSON type: a flag must be true or false, so 1 is refused, and
// the transforms need exactly three numbers. A failure part way can leave out half written, so the
// caller drops the key.
bool ReadValue(AnimationClip::Property property, const nlohmann::json& value, glm::vec3& out)
{
    switch (property)
    {
    case AnimationClip::Property::Active:
        if (value.is_boolean())
        {
            out = glm::vec3(value.get<bool>() ? 1.0f : 0.0f);
            return true;
        }
        return false;
    case AnimationClip::Property::Float:
        return ReadNumber(value, out.x);
    default:
        if (!value.is_array() || value.size() != 3)
        {
            return false;
        }
        for (std::size_t i = 0; i < 3; ++i)
        {
            if (!ReadNumber(value[i], out[static_cast<int>(i)]))
            {
                return false;
            }
        }
        return true;
    }
}

bool ReadProperty(const std::string& text, AnimationClip::Property& property)
{
    static const std::map<std::string, AnimationClip::Property> names = {
        {"position", AnimationClip::Property::Position}, {"rotation", AnimationClip::Property::Rotation},
        {"scale", AnimationClip::Property::Scale},       {"active", AnimationClip::Property::Active},
        {"float", AnimationClip::Property::Float},
    };
    auto it = names.find(text);
    if (it == names.end())
    {
        return false;
    }
    property = it->second;
    return true;
}

bool ReadInterpolation(const nlohmann::json& key, AnimationClip::Interpolation& interpolation)
{
    // No "interp" leaves the caller's default in place; a value that is not a string becomes empty
    // text and fails like an unknown name.
    if (!key.contains("interp"))
    {
        return true;
    }
    const nlohmann::json& value = key["interp"];
    std::string text = value.is_string() ? value.get<std::string>() : "";
    if (text == "linear")
    {
        interpolation = AnimationClip::Interpolation::Linear;
    }
    else if (text == "smooth")
    {
        interpolation = AnimationClip::Interpolation::Smooth;
    }
    else if (text == "step")
    {
        interpolation = AnimationClip::Interpolation::Step;
    }
    else
    {
        return false;
    }
    return true;
}

// A missing entry and one of another type both read as empty text, so callers need a single test.
std::string Text(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Slope at key i from its neighbours (one-sided at the ends).
glm::vec3 Tangent(const std::vector<AnimationClip::Key>& keys, std::size_t i)
{
    // For values 0, 2, 12 at times 0, 1, 4 the middle slope is 12 / 4 = 3 and the first is 2 / 1 =
    // 2. A lone key has no span and gets slope zero.
    std::size_t before = i > 0 ? i - 1 : i;
    std::size_t after = i + 1 < keys.size() ? i + 1 : i;
    float span = keys[after].time - keys[before].time;
    return span > 0.0f ? (keys[after].value - keys[before].value) / span : glm::vec3(0.0f);
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length) : name_(std::move(name)), length_(std::max(0.0f, length))
{
}

void AnimationClip::AddTrack(Track track)
{
    if (track.property == Property::Active)
    {
        // An object is on or off: a flag holds until its next key.
        for (Key& key : track.keys)
        {
            key.interpolation = Interpolation::Step;
        }
    }
    // The stable sort keeps keys of equal time in their given order, so the later one supplies the
    // value after that moment.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    tracks_.push_back(std::move(track));
}

void AnimationClip::AddEvent(Event event)
{
    // upper_bound lands behind events of the same time, which keeps them in the order they were
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const Event& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& document, const std::string& name)
{
    if (!document.is_object())
    {
        Log::Error(Format("Animation clip \"{0}\": not a JSON object", name));
        return nullptr;
    }
    float length = 0.0f;
    // A bad length becomes 0 but still counts as given, so the growth step at the end extends it
    // to the last key or event.
    if (document.contains("length") && (!ReadNumber(document["length"], length) || length < 0.0f))
    {
        Log::Error(Format("Animation clip \"{0}\": length {1} is not a time", name, document["length"].dump()));
        length = 0.0f;
    }
    auto clip = std::make_shared<AnimationClip>(name, length);
    // Only accepted keys and events move this, so a skipped key cannot lengthen the clip.
    float latest = 0.0f;
    const nlohmann::json tracks = document.value("tracks", nlohmann::json::array());
    for (std::size_t t = 0; tracks.is_array() && t < tracks.size(); ++t)
    {
        const nlohmann::json& entry = tracks[t];
        Track track;
        if (!entry.is_object() || !ReadProperty(Text(entry, "property"), track.property))
        {
            Log::Error(Format("Animation clip \"{0}\": track {1} has no known property, skipped", name, t));
            continue;
        }
        track.path = Text(entry, "path");
        track.component = Text(entry, "component");
        track.setter = Text(entry, "setter");
        if (track.property == Property::Float && track.setter.empty())
        {
            Log::Error(Format("Animation clip \"{0}\": float track {1} names no setter, skipped", name, t));
            continue;
        }
        const nlohmann::json keys = entry.value("keys", nlohmann::json::array());
        for (std::size_t k = 0; keys.is_array() && k < keys.size(); ++k)
        {
            Key key;
            // The order matters: contains must succeed before the const lookup by name, which has
            // no defined result for a missing entry.
            bool good = keys[k].is_object() && keys[k].contains("time") && ReadNumber(keys[k]["time"], key.time) &&
                        key.time >= 0.0f && keys[k].contains("value") &&
                        ReadValue(track.property, keys[k]["value"], key.value) &&
                        ReadInterpolation(keys[k], key.interpolation);
            if (!good)
            {
                Log::Error(Format("Animation clip \"{0}\": key {1} of track {2} is malformed, skipped", name, k, t));
                continue;
            }
            latest = std::max(latest, key.time);
            track.keys.push_back(key);
        }
        clip->AddTrack(std::move(track));
    }
    const nlohmann::json events = document.value("events", nlohmann::json::array());
    for (std::size_t e = 0; events.is_array() && e < events.size(); ++e)
    {
        const nlohmann::json& entry = events[e];
        Event event;
        event.method = entry.is_object() ? Text(entry, "method") : "";
        // An entry that is not an object has an empty method, so the test stops before asking it
        // for a time.
        if (event.method.empty() || !entry.contains("time") || !ReadNumber(entry["time"], event.time) ||
            event.time < 0.0f)
        {
            Log::Error(Format("Animation clip \"{0}\": event {1} needs a method and a time, skipped", name, e));
            continue;
        }
        if (entry.contains("arg"))
        {
            const nlohmann::json& arg = entry["arg"];
            if (arg.is_string())
            {
                event.argument = arg.get<std::string>();
            }
            else if (arg.is_number_integer())
            {
                // is_number is also true for integers, so the integer test has to come first: 1 is
                // stored as an int, 1.0 as a float.
                event.argument = arg.get<int>();
            }
            else if (arg.is_number())
            {
                event.argument = arg.get<float>();
            }
            else
            {
                // The event itself is still added, with its argument left at the default.
                Log::Error(Format("Animation clip \"{0}\": event {1} argument {2} is not a text or number, dropped",
                                  name, e, arg.dump()));
            }
        }
        latest = std::max(latest, event.time);
        clip->AddEvent(std::move(event));
    }
    if (!document.contains("length"))
    {
        clip->length_ = latest;
    }
    else if (latest > clip->length_)
    {
        // Keys or events past the end would never play: the clip grows to hold them.
        Log::Warning(Format("Animation clip \"{0}\": length {1} is before its last key or event at {2}", name,
                            clip->length_, latest));
        clip->length_ = latest;
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& resource)
{
    auto cached = Cache().find(resource);
    if (cached != Cache().end())
    {
        return cached->second;
    }
    std::shared_ptr<const AnimationClip> clip;
    std::optional<std::string> path = AppFolders::FindAsset(resource, {".json"});
    std::optional<std::string> text = path ? Files::ReadAllText(*path) : std::nullopt;
    if (!text)
    {
        Log::Error(Format("Animation clip \"{0}\" not found", resource));
    }
    else
    {
        // With exceptions switched off, a syntax error comes back as a discarded value.
        nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_discarded())
        {
            Log::Error(Format("Animation clip \"{0}\" is not valid JSON", resource));
        }
        else
        {
            clip = FromJson(document, resource);
        }
    }
    // A broken clip is remembered too, so it logs once rather than on every play.
    Cache()[resource] = clip;
    return clip;
}

void AnimationClip::ClearCache()
{
    // Clips still held elsewhere live on through their shared pointers; the next Load of a name
    // looks for its file again, also after an earlier failure.
    Cache().clear();
}

glm::vec3 AnimationClip::Evaluate(const Track& track, float time)
{
    const std::vector<Key>& keys = track.keys;
    if (keys.empty())
    {
        return glm::vec3(0.0f);
    }
    if (time <= keys.front().time)
    {
        return keys.front().value;
    }
    if (time >= keys.back().time)
    {
        return keys.back().value;
    }
    // The two tests above leave a time strictly between the first and last key, so next is neither
    // the first key nor the end, and keys[i + 1] exists.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    // The earlier key's setting shapes the whole stretch. Linear from 1 at time 0 to 0 at time 0.5
    // gives u = 0.5 at time 0.25, hence the value 0.5.
    switch (a.interpolation)
    {
    case Interpolation::Step: return a.value;
    case Interpolation::Linear: return a.value + (b.value - a.value) * u;
    case Interpolation::Smooth:
    {
        // A cubic Hermite curve: at u = 0 the weights leave only a.value, at u = 1 only b.value,
        // so stretches meet at the keys. Slopes are per second while u runs from 0 to 1, hence the
        // factor span.
        float u2 = u * u;
        float u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * Tangent(keys, i) +
               (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * Tangent(keys, i + 1);
    }
    }
    return a.value;
}

} // namespace engine
