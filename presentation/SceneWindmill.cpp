/*
 * Turns its transform a little each frame, in proportion to the frame time, so the pace does not
 * depend on frame rate.
 */
#include "presentation/SceneWindmill.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

void SceneWindmill::Update()
{
    // With the defaults, a frame of 1/60 second turns it 0.5 degrees about z; a negative speed
    // reverses the direction.
    transform().Rotate(vec3 * (engine::Clock::DeltaTime() * speed));
}

void RegisterSceneWindmill()
{
    engine::TypeRegistry::Register<SceneWindmill>("SceneWindmill")
        .Field("speed", &SceneWindmill::speed)
        .Field("vec3", &SceneWindmill::vec3);
}
