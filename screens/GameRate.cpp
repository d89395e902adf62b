/*
 * Builds store addresses from AppConst and passes them to one StoreOpener shared by every
 * GameRate. OnClicked goes through openAPPinMarket, while GoToAppStore builds a web address; both
 * end in Open, which only logs while no opener is set.
 */
#include "screens/GameRate.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/AppConst.h"

namespace
{
GameRate::StoreOpener& Opener()
{
    // Created on first use and returned by reference, so SetStoreOpener replaces the very function
    // that Open calls.
    static GameRate::StoreOpener opener;
    return opener;
}

void Open(const std::string& address)
{
    if (Opener())
    {
        Opener()(address);
        return;
    }
    engine::Log::Info("GameRate: no store application on this device for " + address);
}
} // namespace

void GameRate::OnClicked()
{
    openAPPinMarket(AppConst::packageId);
}

void GameRate::openAPPinMarket(const std::string& appid)
{
    Open("market://details?id=" + appid);
}

void GameRate::GoToAppStore()
{
    // The review page belongs to the deployment; this build has none of its own.
    Open(AppConst::WebUrl + "review/" + AppConst::packageId);
}

void GameRate::SetStoreOpener(StoreOpener opener)
{
    Opener() = std::move(opener);
}

void RegisterGameRate()
{
    engine::TypeRegistry::Register<GameRate>("GameRate")
        .Field("needTips", &GameRate::needTips)
        .Method("OnClicked", &GameRate::OnClicked)
        .Method("GoToAppStore", &GameRate::GoToAppStore);
}
