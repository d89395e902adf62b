/*
 * Logs one line when the registered click method is called and does nothing else.
 */
#include "gameplay/C3GameNextPlay.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void C3GameNextPlay::OnClickedPlay()
{
    engine::Log::Error("开始");
}

void RegisterC3GameNextPlay()
{
    engine::TypeRegistry::Register<C3GameNextPlay>("C3GameNextPlay").Method("OnClickedPlay", &C3GameNextPlay::OnClickedPlay);
}
