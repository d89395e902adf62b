/*
 * Sets the fail view's tips each time it is enabled and plays one of two animator states on
 * request.
 */
#include "screens/NewGameFail.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace
{
// A missing animator or a state it does not have is passed over, so the view keeps its current
// look.
void Play(const engine::Handle<engine::Animator>& handle, const char* state)
{
    if (engine::Animator* animator = handle.Get(); animator != nullptr && animator->HasState(state))
    {
        animator->Play(state);
    }
}
} // namespace

// Puts the tips back to their starting choice: buy shown, continue hidden. Either object may be
// absent.
void NewGameFail::UpdateBall()
{
    if (engine::SceneObject* buy = objtip_buy.Get())
    {
        buy->SetActive(true);
    }
    if (engine::SceneObject* again = objtip_continue.Get())
    {
        again->SetActive(false);
    }
}

void NewGameFail::UpdateBaseUI()
{
    Play(animator_fail, "newgamefail_idle");
}

void NewGameFail::UpdateBuyUI()
{
    Play(animator_fail, "newgamefail_buy");
}

void RegisterNewGameFail()
{
    engine::TypeRegistry::Register<NewGameFail>("NewGameFail")
        .Field("objtip_buy", &NewGameFail::objtip_buy)
        .Field("objtip_continue", &NewGameFail::objtip_continue)
        .Field("animator_fail", &NewGameFail::animator_fail)
        .Field("text_ballnum", &NewGameFail::text_ballnum)
        .Method("UpdateBaseUI", &NewGameFail::UpdateBaseUI)
        .Method("UpdateBuyUI", &NewGameFail::UpdateBuyUI);
}
