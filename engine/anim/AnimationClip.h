#pragma once

#include "engine/core/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine
{

// An animation as data: property tracks on objects below the animator's object, and events at times
// that call methods by name. Written as JSON, e.g. assets/Anim/center_next.json:
//
//   { "length": 2.0,
//     "tracks": [ { "path": "Glass/Core", "property": "scale",
//                   "keys": [ { "time": 0, "value": [1, 1, 1], "interp": "smooth" },
//                             { "time": 0.5, "value": [0, 0, 0] } ] },
//                 { "path": "Flash", "property": "active", "keys": [ { "time": 0.2, "value": true } ] },
//                 { "path": "Grid", "property": "float", "component": "GridDissolve", "setter": "SetAmount",
//                   "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] } ],
//     "events": [ { "time": 0.3, "method": "ClearCircle" }, { "time": 1.9, "method": "PlayWin", "arg": 1 } ] }
//
// Properties: "position", "rotation" (local Euler degrees, blended per axis), "scale" (all local),
// "active" (held until the next key) and "float" (a component method taking a float; without
// "component" the first component that has the method). "path" is relative to the animator's object
// ("" is the object itself). A key's "interp" shapes the way to the next key: "linear" (the default),
// "smooth" (eases through the keys) or "step" (holds its value). An event's "arg" may be a text, an
// integer or a number.
class AnimationClip
{
public:
    enum class Property
    {
        Position,
        Rotation,
        Scale,
        Active,
        Float,
    };

    enum class Interpolation
    {
        Linear,
        Smooth,
        Step,
    };

    struct Key
    {
        float time = 0.0f;
        glm::vec3 value{0.0f}; // floats and flags use x
        Interpolation interpolation = Interpolation::Linear;
    };

    struct Track
    {
        std::string path;
        Property property = Property::Position;
        std::string component;
        std::string setter;
        std::vector<Key> keys; // in time order
    };

    struct Event
    {
        float time = 0.0f;
        std::string method;
        MethodArg argument;
    };

    // Parses a clip; mistakes log a line naming the clip and drop only the broken part. Null when the
    // document is not an object.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, const std::string& name);
    // The clip resource (e.g. "Anim/center_next"; ".json" is added), parsed once and kept. Null, with an
    // error line, when it is missing or broken.
    static std::shared_ptr<const AnimationClip> Load(const std::string& resource);
    static void ClearCache();

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    const std::vector<Track>& Tracks() const { return tracks_; }
    // In time order (equal times keep their order in the file).
    const std::vector<Event>& Events() const { return events_; }

    // The track's value at `time`: the first key's value before it, the last key's after it.
    static glm::vec3 Evaluate(const Track& track, float time);

    // For clips made in code.
    AnimationClip(std::string name, float length);
    void AddTrack(Track track);
    void AddEvent(Event event);

private:
    std::string name_;
    float length_ = 0.0f;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

} // namespace engine
