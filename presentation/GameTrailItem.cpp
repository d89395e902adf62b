/*
 * Styles a single trail and tracks when it last closed, so that its owner can tell whether it may
 * be shown again. A showing begins with UpdateTrail and activation by the owner, and ends in
 * CloseSelf or any other disabling. Both endings pass through Close, which sets the trail time to
 * zero; UpdateTrail must therefore run before each reopening.
 */
#include "presentation/GameTrailItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

void GameTrailItem::UpdateTrail(const engine::Colour& color, float speed)
{
    if (engine::TrailRenderer* trail = trailrender.Get())
    {
        trail->Settings().startColour = color;
        trail->Settings().endColour = color;
        // Speed 3 gives a trail time of about 0.33 seconds; zero or a negative speed gives 0 and
        // avoids the division.
        trail->SetTime(speed > 0.0f ? 1.0f / speed : 0.0f);
    }
    if (engine::Animator* animator = GetComponent<engine::Animator>())
    {
        animator->speed = speed;
    }
}

bool GameTrailItem::CanOpen() const
{
    // Strictly greater, so at exactly one second the trail still waits. The very low initial
    // closetime lets a new trail open at once.
    return engine::Clock::Time() - closetime > kReopenDelay;
}

void GameTrailItem::Close()
{
    if (engine::TrailRenderer* trail = trailrender.Get())
    {
        trail->SetTime(0.0f);
    }
    closetime = engine::Clock::Time();
}

void GameTrailItem::CloseSelf()
{
    Close();
    // Deactivating an active trail runs OnDisable and so Close again; the repeat merely writes the
    // same zero and a fresh time.
    gameObject()->SetActive(false);
}

void GameTrailItem::OnDisable()
{
    Close();
}

void RegisterGameTrailItem()
{
    engine::TypeRegistry::Register<GameTrailItem>("GameTrailItem")
        .Field("trailrender", &GameTrailItem::trailrender)
        .Method("CloseSelf", &GameTrailItem::CloseSelf);
}
