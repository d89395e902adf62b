#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <string>

// The fire button: a press fires one ball when play allows; during continuous fire a held press keeps
// firing free shots.
class GameFire : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler
{
public:
    std::string sound_ball = "ball_enter";
    float waitTime = 0.5f;

    void OnPointDown();
    void OnPointUp();
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDisable() override;

    bool IsHolding() const { return IsRoutineRunning("FireContinuous"); }

private:
    engine::Routine FireContinuous();
};

void RegisterGameFire();
