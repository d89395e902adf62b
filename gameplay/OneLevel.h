#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <vector>

class CircleData;
class CircleItem;

// A whole small level in miniature inside a Level arc: its own rings at half size, kept upright
// while the carrying ring turns, reversed by breaks of a veering stage.
class OneLevel : public engine::Component
{
public:
    // Ring slots: 0 unused, 1 to 5 the rings.
    std::vector<engine::Handle<CircleItem>> allcircle;
    std::vector<engine::ObjectRef> effect_replace;
    std::vector<engine::ObjectRef> effect_replace_polygon;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void CreateCircle(const CircleData& curlevelData);
    void ResetData();
    std::vector<CircleItem*> GetCircleExisting() const;
    glm::vec3 GetEulerAngles(int idx) const;

    static void RegisterType();

private:
    void ArcItem_eventBreakGlass(int circleidx, int count);
    void KeepUpright();

    engine::Connection breakGlass_;
};

void RegisterOneLevel();
