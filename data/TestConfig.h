#pragma once

#include "framework/ConfigManager.h"

#include <string>

// The one row class of the reflective table loader: three text values.
class TestConfig : public Config::BaseConfigOf<TestConfig>
{
public:
    std::string value1;
    std::string value2;
    std::string value3;
};

// Describes BaseConfig and TestConfig to the type registry.
void RegisterConfigTypes();
