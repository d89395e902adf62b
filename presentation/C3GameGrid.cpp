/*
 * Clones one line template into two sets of evenly spaced lines and, for the full build, a star
 * per step. A play then scatters the stars over line crossings. The lines must be built before a
 * play, because star positions are read from the lines' own transforms; OnStart does this through
 * IniGrid. PlayStarGrid places the stars at once and leaves the end of the play to a routine,
 * which hides both line parents on the next frame and raises eventGameGridEnd. ClearStarGrid puts
 * the objects back to rest, while DestroyAll removes the lines themselves.
 */
#include "presentation/C3GameGrid.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>

namespace
{
engine::SceneObject* CloneUnder(const engine::ObjectRef& original, const engine::ObjectRef& parent)
{
    engine::SceneObject* source = original.Get();
    return source != nullptr ? engine::Templates::Clone(*source, parent.Get()) : nullptr;
}

// Takes a random entry out of the pool.
int Draw(std::vector<int>& pool)
{
    // The pool must not be empty. The result is used directly as an index, so the upper bound has
    // to be excluded from the range.
    const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
    const int value = pool[static_cast<std::size_t>(at)];
    // Erasing the entry is what keeps two stars from getting the same line in one play.
    pool.erase(pool.begin() + at);
    return value;
}
} // namespace

int C3GameGrid::LineCount() const
{
    // A zero or negative interval would break the division below, and a reversed range has no
    // lines. Equal ends pass and give one line.
    if (interval <= 0.0f || maxpos < minpos)
    {
        return 0;
    }
    // The defaults give (10 - -10) / 0.5 = 40, plus 1 for the line at minpos: 41. An interval that
    // doesn't divide the range overshoots: 0.6 gives ceil(33.3) + 1 = 35 lines, the last at 10.4.
    return static_cast<int>(std::ceil((maxpos - minpos) / interval)) + 1;
}

void C3GameGrid::IniGrid()
{
    BuildLines(true);
}

void C3GameGrid::IniGrid_model()
{
    BuildLines(false);
}

void C3GameGrid::BuildLines(bool withStars)
{
    if (obj_item.Get() == nullptr)
    {
        engine::Log::Warning("C3GameGrid: no line template; no grid built");
        return;
    }
    const int n = LineCount();
    for (int i = 0; i < n; ++i)
    {
        // Both sets are laid out along local y, so the two directions on screen must come from how
        // the parents are turned.
        const glm::vec3 position{0.0f, minpos + static_cast<float>(i) * interval, 0.0f};
        for (auto* list : {&list_horizontal, &list_vertical})
        {
            const engine::ObjectRef& parent = list == &list_horizontal ? parent_horizontal : parent_vertical;
            if (engine::SceneObject* line = CloneUnder(obj_item, parent))
            {
                // The name is the line's index in its list; PlayStarGrid joins two of these into a
                // star's name.
                line->SetName(std::to_string(list->size()));
                line->GetTransform().SetLocalPosition(position);
                line->GetTransform().SetLocalScale(base_size);
                list->push_back(line->Ref());
            }
        }
        if (withStars)
        {
            // Stars stay where the template put them until a play places them.
            if (engine::SceneObject* star = CloneUnder(obj_star, parent_star))
            {
                list_star.push_back(star->Ref());
            }
        }
    }
}

void C3GameGrid::PlayStarGrid()
{
    SetActive(parent_horizontal, true);
    SetActive(parent_vertical, true);
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    std::vector<int> vertical;
    std::vector<int> horizontal;
    for (int i = 0; i < static_cast<int>(list_vertical.size()); ++i)
    {
        vertical.push_back(i);
    }
    for (int i = 0; i < static_cast<int>(list_horizontal.size()); ++i)
    {
        horizontal.push_back(i);
    }
    for (const engine::ObjectRef& ref : list_star)
    {
        engine::SceneObject* star = ref.Get();
        // Once either pool has run dry, the remaining stars keep their old place and name.
        if (star == nullptr || vertical.empty() || horizontal.empty())
        {
            continue;
        }
        engine::SceneObject* v = list_vertical[static_cast<std::size_t>(Draw(vertical))].Get();
        engine::SceneObject* h = list_horizontal[static_cast<std::size_t>(Draw(horizontal))].Get();
        if (v == nullptr || h == nullptr)
        {
            continue;
        }
        star->GetTransform().SetLocalPosition(
            {v->GetTransform().LocalPosition().y, h->GetTransform().LocalPosition().y, 0.0f});
        star->SetName(v->Name() + "_" + h->Name());
    }
    // Stopping a pending run first means that two plays within one frame raise the end event once.
    StopRoutine("PlayRoutine");
    StartRoutine(PlayRoutine(), "PlayRoutine");
}

engine::Routine C3GameGrid::PlayRoutine()
{
    // The wait lets PlayStarGrid return before listeners hear that the play has ended.
    co_await engine::NextFrame{};
    PlayEnd = false;
    SetActive(parent_horizontal, false);
    SetActive(parent_vertical, false);
    eventGameGridEnd.Raise();
}

void C3GameGrid::ClearStarGrid()
{
    for (auto* list : {&list_horizontal, &list_vertical})
    {
        for (const engine::ObjectRef& ref : *list)
        {
            if (engine::SceneObject* line = ref.Get())
            {
                line->GetTransform().SetLocalScale(base_size);
            }
        }
    }
    for (const engine::ObjectRef& ref : list_star)
    {
        SetActive(ref, false);
    }
    SetActive(parent_horizontal, false);
    SetActive(parent_vertical, false);
    ResetRoatation();
}

void C3GameGrid::ResetRoatation()
{
    isrotate = false;
    // Tweens that target this object are killed too, since clearing the flag alone would not stop
    // them.
    engine::Tweens::KillTarget(gameObject());
}

void C3GameGrid::DestroyAll()
{
    for (auto* list : {&list_horizontal, &list_vertical})
    {
        for (const engine::ObjectRef& ref : *list)
        {
            engine::Scene::Current().Destroy(ref.Get());
        }
        // Emptying the list also makes a later build name its lines from 0 again.
        list->clear();
    }
}

void RegisterC3GameGrid()
{
    using C = C3GameGrid;
    engine::TypeRegistry::Register<C3GameGrid>("C3GameGrid")
        .Field("parent_horizontal", &C::parent_horizontal)
        .Field("parent_vertical", &C::parent_vertical)
        .Field("obj_item", &C::obj_item)
        .Field("parent_star", &C::parent_star)
        .Field("obj_star", &C::obj_star)
        .Field("minpos", &C::minpos)
        .Field("maxpos", &C::maxpos)
        .Field("maxsize", &C::maxsize)
        .Field("offsetpos", &C::offsetpos)
        .Field("interval", &C::interval)
        .Field("base_size", &C::base_size)
        .Field("star_num_first", &C::star_num_first)
        .Field("star_num_second", &C::star_num_second)
        .Field("obj_mesh", &C::obj_mesh)
        .Field("time_interval_first", &C::time_interval_first)
        .Field("time_interval_first_line", &C::time_interval_first_line)
        .Field("time_interval_second", &C::time_interval_second)
        .Field("time_scale", &C::time_scale)
        .Field("PlayEnd", &C::PlayEnd)
        .Field("isrotate", &C::isrotate)
        .Field("rotate_rate", &C::rotate_rate)
        .Method("IniGrid", &C::IniGrid)
        .Method("IniGrid_model", &C::IniGrid_model)
        .Method("PlayStarGrid", &C::PlayStarGrid)
        .Method("DestroyAll", &C::DestroyAll)
        .Method("ClearStarGrid", &C::ClearStarGrid)
        .Method("ResetRoatation", &C::ResetRoatation)
        .Method("PlayAutoRoatation", &C::PlayAutoRoatation)
        .Method("PlayEndRoatation", &C::PlayEndRoatation);
}
