#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

// The command line, as every part of the program may read it (AppOptions::Current()).
struct AppOptions
{
    std::string assets;     // --assets DIR; empty: found at start-up
    std::string dataDir;    // --data-dir DIR; empty: the default data folder
    std::string lang;       // --lang en|zh; empty: the device language
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::uint64_t frames = 0; // --frames N; 0: until the window closes
    std::string inputFile;
    std::string screenshot;
    std::string hostFile;
    LogLevel logLevel = LogLevel::Info;
    bool help = false;

    // Options after the program name. Nullopt with `error` set for an unknown option, a missing or
    // malformed value or a repeated option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();

    static const AppOptions& Current();
    static void SetCurrent(const AppOptions& options);
};

} // namespace engine
