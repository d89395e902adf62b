#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine
{

void RegisterAnimTypes()
{
    TypeRegistry::Register<Animator>("Animator")
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("unscaled", &Animator::unscaled)
        // Buttons and events may start a state by name.
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
        .Method("Stop", &Animator::Stop);
}

} // namespace engine
