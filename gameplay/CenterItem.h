#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
}

// The centre target of a stage: its trigger catches a ball, pays the centre, shatters and reports
// the stage won.
class CenterItem : public engine::Component
{
public:
    static inline engine::Event<int, int> eventBreakCenter;
    static inline engine::Event<int> eventAddSkill;
    static inline engine::Event<engine::SceneObject*> eventHitEnergy;
    // Last of a centre break: the stage is won.
    static inline engine::Event<> eventGameOver;

    // Objects carrying the shatter's particle systems, and those whose start colour may be set.
    std::vector<engine::ObjectRef> allparsys;
    std::vector<engine::ObjectRef> subParsys;
    std::string sound_center = "center";
    std::string sound_Impact_Center = "Impact_Center";

    void OnTriggerEnter(engine::Component& other) override;

    // False when the ball's contact was taken already, or play is off or paused.
    bool HitCenter(engine::SceneObject* objball);
    void ShowEffCrazing();
    void SetEffValue(engine::SceneObject* parsys, const std::shared_ptr<engine::Material>& material,
                     const std::vector<engine::ObjectRef>& allboundry);
    void UpdateSubParsys(const glm::vec4& color);

    static void RegisterType();
};

void RegisterCenterItem();
