#pragma once

#include <string>

// A text resource (tables, configuration) as its file holds it.
struct TextAsset
{
    std::string path;
    std::string text;
};
