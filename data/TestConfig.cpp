/*
 * Describes the two row types to the type registry, tying each property name to the member that
 * holds it.
 */
#include "data/TestConfig.h"

#include "engine/core/TypeRegistry.h"

void RegisterConfigTypes()
{
    engine::TypeRegistry::Describe<Config::BaseConfig>("Config::BaseConfig")
        .Property("id", &Config::BaseConfig::id)
        .Property("name", &Config::BaseConfig::name);
    // id and name are not repeated here, since the base is named instead.
    engine::TypeRegistry::Describe<TestConfig>("TestConfig")
        .Base<Config::BaseConfig>()
        .Property("value1", &TestConfig::value1)
        .Property("value2", &TestConfig::value2)
        .Property("value3", &TestConfig::value3);
}
