/*
 * Opens background trails on a timer, or all together on request. Open starts a routine that calls
 * OpenOneTrail and then waits, over and over; OpenAllTrail works outside that routine and does not
 * stop it. Both style a trail through UpdateTrail before activating it, and both respect the pause
 * CanOpen demands after a closing.
 */
#include "presentation/GameTrailBG.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "presentation/GameTrailItem.h"

void GameTrailBG::Open()
{
    // Stopping first keeps repeated calls from running several loops at once. On an inactive
    // object the old loop still stops, but no new one starts.
    StopAllRoutines();
    if (gameObject()->ActiveInHierarchy())
    {
        StartRoutine(TrailRoutine(), "TrailRoutine");
    }
}

engine::Routine GameTrailBG::TrailRoutine()
{
    while (true)
    {
        // The result is ignored: when every trail is busy, this turn is skipped and the next try
        // comes after waittime. The first trail opens without waiting.
        OpenOneTrail();
        co_await engine::WaitSeconds{waittime};
    }
}

bool GameTrailBG::OpenOneTrail()
{
    std::vector<GameTrailItem*> idle;
    for (const auto& handle : alltrail)
    {
        GameTrailItem* item = handle.Get();
        if (item != nullptr && !item->gameObject()->ActiveSelf() && item->CanOpen())
        {
            idle.push_back(item);
        }
    }
    if (idle.empty())
    {
        return false;
    }
    // The upper bound is exclusive, so three idle trails give index 0, 1 or 2; the empty case has
    // already returned.
    GameTrailItem* chosen = idle[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(idle.size())))];
    chosen->UpdateTrail(color_nomal, 1.0f);
    chosen->gameObject()->SetActive(true);
    return true;
}

void GameTrailBG::OpenAllTrail()
{
    for (const auto& handle : alltrail)
    {
        if (GameTrailItem* item = handle.Get())
        {
            // Also restyles trails already in flight. One that closed 0.4 seconds ago is restyled
            // but stays hidden, and its next normal opening sets the normal look again.
            item->UpdateTrail(color_break, break_speed);
            if (item->CanOpen())
            {
                item->gameObject()->SetActive(true);
            }
        }
    }
}

void RegisterGameTrailBG()
{
    using C = GameTrailBG;
    engine::TypeRegistry::Register<GameTrailBG>("GameTrailBG")
        .Field("alltrail", &C::alltrail)
        .Field("waittime", &C::waittime)
        .Field("break_speed", &C::break_speed)
        .Field("color_break", &C::color_break)
        .Field("color_nomal", &C::color_nomal)
        .Method("Open", &C::Open)
        .Method("OpenAllTrail", &C::OpenAllTrail);
}
