#include "framework/GameTypes.h"

void RegisterGameTypes()
{
    // Game modules add their register calls here.
}
