#include "framework/GameTypes.h"

#include "framework/ReflectionTool.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextTool.h"
#include "framework/TweenNumber.h"
#include "framework/UTimer.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameQuality.h"

void RegisterGameTypes()
{
    // Game modules add their register calls here.
    RegisterUTimer();
    RegisterTweenNumber();
    RegisterInlandSdkTools();
    RegisterSoundManager();
    RegisterResourceManager();
    RegisterReflectionTool();
    RegisterTextTool();
    RegisterC3CameraControl();
    RegisterGameQuality();
}
