#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <memory>
#include <vector>

namespace engine
{
class Animator;
class Material;
class MeshRenderer;
} // namespace engine

// The solid at the centre of a stage: each time it is shown it takes a pooled glass material of
// the level's colour (gold for a gold centre), shows the mesh of the big level's centre shape and
// fades that glass in over `opentime`.
class GameCenterItem : public engine::Component
{
public:
    std::vector<engine::Handle<engine::Animator>> _all_qitai; // one per centre shape
    std::vector<engine::Handle<engine::MeshRenderer>> mesh_centers; // one per centre shape
    int idx = 0;
    float opentime = 1.0f;

    std::shared_ptr<engine::Material> mat;

    void OnEnable() override;
    void PlayOpen();
    // The animator of the shape shown (null when there is none).
    engine::Animator* animator_qitai() const;

private:
    engine::Routine FadeIn(float target);
    float target_ = 1.0f;
};

void RegisterGameCenterItem();
