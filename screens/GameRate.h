#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

// A rate button that opens the game's page in the device's store application.
class GameRate : public engine::Component
{
public:
    // Opens an address in the platform's store application; a build without one only logs it.
    using StoreOpener = std::function<void(const std::string& address)>;

    bool needTips = false;

    void OnClicked();
    void openAPPinMarket(const std::string& appid);
    void GoToAppStore();

    static void SetStoreOpener(StoreOpener opener);
};

void RegisterGameRate();
