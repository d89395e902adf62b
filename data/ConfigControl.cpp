/*
 * Calls the getters only for their side effect: an empty slot loads, a filled one stays.
 */
#include "data/ConfigControl.h"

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
