#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace engine
{
class Animator;
}

// The break prop: a bar charged by breaks, worth one charge, spent on a one-arc shot, a one-circle
// replacement or three seconds of continuous fire.
class GameProp_Break : public engine::Component
{
public:
    static constexpr int MAXPROPCOUNT = 1;

    // Raised with no object by the one-circle use.
    static inline engine::Event<engine::SceneObject*> eventUseProp;
    // Raised when continuous fire starts and when it stops.
    static inline engine::Event<> UpdateContinuousState;
    static inline bool IsContinuous = false;
    static inline float subvalRate = 10.0f;

    // Scene fields.
    engine::ObjectRef img_prop;
    engine::ObjectRef text_num;
    engine::ObjectRef btn_oneArc;
    engine::ObjectRef btn_oneCircle;
    engine::Handle<engine::Animator> animator_handletips;
    engine::ObjectRef obj_lightbg;
    std::string sound_ball = "ball_enter";
    float allTime = 3.0f;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickedOneArc();
    void OnClickedOneCircle();
    void OnClickedContinuous();
    void OnBreakGlass(int curidx);
    void ClearData();
    void MainMono_eventAddBall();
    int propCount() const { return _propcount; }
    void propCount(int value);
    void UpdateProp();
    void StopContinuous();

    // Ends a tutorial step from the game, when the tutorial panel shows one.
    static void CloseGuideStep(int step);

    float Fill() const { return fill; }
    float ContinuousElapsed() const { return elapsed; }

private:
    engine::Routine FireContinuous();
    void SetFill(float value);
    void ShowNoChargeAlert();

    int _propcount = 0;
    float fill = 0.0f;
    float elapsed = 0.0f;
    std::vector<engine::Connection> enabledSubscriptions;
};

void RegisterGameProp_Break();
