#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Number and list reading for table texts, independent of the process locale and never throwing.
class TableText
{
public:
    // A decimal integer with an optional sign and surrounding white space; nothing otherwise ("5.0" too).
    static std::optional<int> ParseInt(std::string_view text);
    // A finite decimal number with a point as separator; nothing otherwise.
    static std::optional<float> ParseFloat(std::string_view text);

    // Splits at every separator; empty pieces are kept.
    static std::vector<std::string> Split(std::string_view text, char separator);

    // The integers of a separated list, empty items skipped. Items that are not integers are
    // skipped too and counted in badItems.
    static std::vector<int> ToIntList(std::string_view text, char separator, int* badItems = nullptr);

    // The "a:b" pairs of a ','-separated list, in text order. Empty pieces are skipped; pieces without
    // two integer parts are skipped too and counted in badItems.
    static std::vector<std::pair<int, int>> ToIntPairs(std::string_view text, int* badItems = nullptr);

    static std::string_view Trim(std::string_view text);
};
