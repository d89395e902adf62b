#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine
{

class Scene;

// Plays named states, each a clip, on its object and the objects below it. Every frame, after the tweens,
// a playing animator moves on by the frame time times its speeds, sets its tracks' values for the new time,
// then fires every event it passed, in time order: each event once per pass of the clip, however long the
// frame. A clip that does not loop stops on its last frame (IsPlaying turns false). Events call the method
// on every component of the animator's object that has it; a name none has logs and does nothing.
//
// In a template: { "type": "Animator", "fields": { "defaultState": "idle", "speed": 1,
//   "states": [ { "name": "idle", "clip": "Anim/grid_idle", "loop": true },
//               { "name": "close", "clip": "Anim/grid_close", "speed": 2 } ] } }
class Animator : public Component
{
public:
    struct State
    {
        std::string name;
        // Clip resource, loaded on first play.
        std::string clip;
        bool loop = false;
        float speed = 1.0f;
        std::shared_ptr<const AnimationClip> loaded;
    };

    // Played from the start each time the object becomes active (empty: nothing plays by itself).
    std::string defaultState;
    float speed = 1.0f;
    // Run on real time, unaffected by the clock's time scale.
    bool unscaled = false;

    void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, bool loop = false,
                  float stateSpeed = 1.0f);
    bool HasState(const std::string& name) const;
    // Starts the state from `normalizedTime` (0..1 of its clip), also when it is already playing. An unknown
    // state logs and changes nothing.
    void Play(const std::string& state, float normalizedTime);
    void Play(const std::string& state) { Play(state, 0.0f); }
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& state) const { return playing_ && current_ == state; }
    const std::string& CurrentState() const { return current_; }
    // Seconds into the current pass of the clip.
    float Time() const;
    float NormalizedTime() const;

    // Moves the current state on by dt seconds (before the animator's own speeds).
    void Advance(float dt);

    // The pass over every animator (Install adds it to a scene's frame; animators add it themselves).
    static void UpdateAll(float dt, float unscaledDt);
    static bool Install(Scene& scene);

    void OnCreate() override;
    void OnEnable() override;
    void Deserialize(const nlohmann::json& fields) override;
    void Serialize(nlohmann::json& fields) const override;

private:
    State* FindState(const std::string& name);
    void ApplyTracks(const AnimationClip& clip, float time);
    // False when the animator was stopped, replaced or destroyed by the event.
    bool FireEvent(const AnimationClip::Event& event, const AnimationClip& clip);
    void WarnOnce(std::size_t track, const std::string& message);

    std::vector<State> states_;
    std::string current_;
    std::shared_ptr<const AnimationClip> clip_;
    bool loop_ = false;
    float stateSpeed_ = 1.0f;
    bool playing_ = false;
    // Time since the state started (passes of a loop included), and whether it has moved yet.
    double elapsed_ = 0.0;
    bool fresh_ = false;
    // Bumped by every Play and Stop, so an event that changes state ends the old pass.
    unsigned generation_ = 0;
    std::set<std::size_t> warned_;
};

} // namespace engine
