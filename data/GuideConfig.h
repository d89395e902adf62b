#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// One tutorial step: the step that must be done first and the language text id of its text.
struct GuideValue
{
    int id = 0;
    int preid = 0;
    std::string note;
    std::string des;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("preid", row.preid);
        visit("note", row.note);
        visit("des", row.des);
    }
};

class GuideConfig : public Config::BaseArchive<GuideConfig>
{
public:
    static constexpr const char* kName = "GuideConfig";

    std::vector<GuideValue> dataMaps;

    const GuideValue* GetValueById(int id) const;
};
