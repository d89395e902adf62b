#include "data/ConfigControl.h"

#include <memory>

#include "framework/SingletonRegistry.h"

namespace
{
std::unique_ptr<ConfigControl>& Slot()
{
    static std::unique_ptr<ConfigControl> instance;
    return instance;
}
} // namespace

ConfigControl& ConfigControl::Instance()
{
    auto& slot = Slot();
    if (!slot)
    {
        slot.reset(new ConfigControl());
        SingletonRegistry::Add([] { Slot().reset(); });
    }
    return *slot;
}

void ConfigControl::Reset()
{
    Slot().reset();
}

void ConfigControl::IniAllConfig()
{
    GameDataConf();
    ScoreConf();
    SmallLevelConf();
    NewLevelConf();
    ConstellationConf();
    BatteryConf();
    GoldStoreConf();
}
