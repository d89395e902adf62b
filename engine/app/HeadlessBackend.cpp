/*
 * Steps time by the clock's fixed delta, never by measured time.
 */
#include "engine/app/HeadlessBackend.h"

#include "engine/time/Clock.h"

namespace engine
{

float HeadlessBackend::NextDelta()
{
    return Clock::FixedDelta();
}

} // namespace engine
