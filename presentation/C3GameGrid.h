#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

#include <glm/vec3.hpp>

#include <vector>

// The star-grid backdrop: two sets of parallel lines and stars placed at line crossings, none
// sharing a line. A play ends a frame later with eventGameGridEnd.
class C3GameGrid : public engine::Component
{
public:
    static inline engine::Event<> eventGameGridEnd;

    engine::ObjectRef parent_horizontal;
    engine::ObjectRef parent_vertical;
    engine::ObjectRef obj_item;
    engine::ObjectRef parent_star;
    engine::ObjectRef obj_star;
    float minpos = -10.0f;
    float maxpos = 10.0f;
    float maxsize = 4.0f;
    float offsetpos = 10.0f;
    float interval = 0.5f;
    std::vector<engine::ObjectRef> list_horizontal;
    std::vector<engine::ObjectRef> list_vertical;
    std::vector<engine::ObjectRef> list_star;
    glm::vec3 base_size{0.0f, 1.0f, 1.0f};
    int star_num_first = 5;
    int star_num_second = 5;
    engine::ObjectRef obj_mesh;
    float time_interval_first = 0.0f;
    float time_interval_first_line = 0.0f;
    float time_interval_second = 0.1f;
    float time_scale = 0.2f;
    bool PlayEnd = false;
    bool isrotate = false;
    float rotate_rate = 3.0f;

    void OnStart() override { IniGrid(); }

    // Lines per axis: ceil((maxpos - minpos) / interval) + 1.
    int LineCount() const;
    void IniGrid();
    void IniGrid_model();
    void PlayStarGrid();
    void DestroyAll();
    void ClearStarGrid();
    void ResetRoatation();
    void PlayAutoRoatation() { isrotate = true; }
    void PlayEndRoatation() {}

private:
    void BuildLines(bool withStars);
    engine::Routine PlayRoutine();
};

void RegisterC3GameGrid();
