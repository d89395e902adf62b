/*
 * Connects clip events to the ring control by registered method name: two handlers forward to
 * NewCircleControl and the third only writes a log line. The forwards do not ask HasInstance, so
 * the ring control must exist while the clip plays.
 */
#include "gameplay/C3CreateVortexAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/NewCircleControl.h"

void C3CreateVortexAnimator::OpenCircle()
{
    NewCircleControl::instance().OpenAllCircle();
}

void C3CreateVortexAnimator::CloseEffect()
{
    NewCircleControl::instance().CloseCreateEffect();
}

void C3CreateVortexAnimator::OpenEffectGrid()
{
    engine::Log::Error("打开网格特效");
}

void RegisterC3CreateVortexAnimator()
{
    engine::TypeRegistry::Register<C3CreateVortexAnimator>("C3CreateVortexAnimator")
        .Method("OpenCircle", &C3CreateVortexAnimator::OpenCircle)
        .Method("CloseEffect", &C3CreateVortexAnimator::CloseEffect)
        .Method("OpenEffectGrid", &C3CreateVortexAnimator::OpenEffectGrid);
}
