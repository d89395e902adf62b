#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/LanguageConfig.h"

class ConfigControl;

// Structural checks of the level content: ring texts, slot counts, nested slots, stages, veer and
// expand entries, constellations, and the texts that the tables and the game refer to by id.
class LevelContentChecker
{
public:
    struct Result
    {
        std::vector<std::string> problems;
        // Checks that could not run, with the reason.
        std::vector<std::string> skipped;
        bool Ok() const { return problems.empty(); }
    };

    // Checks the tables held by config; the text check runs only when both language tables are given.
    static Result Check(ConfigControl& config, const std::optional<Config::LanguageConfig>& english,
                        const std::optional<Config::LanguageConfig>& chinese);

    // The shipped language table of that language, read without touching the writable folder; none
    // when it is not shipped or cannot be read.
    static std::optional<Config::LanguageConfig> ShippedLanguage(const std::string& languageName);

    // The text ids the game asks for by number.
    static const std::vector<int>& CodeTextIds();
};
