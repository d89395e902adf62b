#pragma once

#include <string>

// The stored record of one level, kept as the text "levelid_usetime_maxscore_ispass_starNum".
class PlayerLevelValue
{
public:
    int levelid = 0;    // constellation id * 1000 + level index
    int usetime = -1;   // best winning time in ms; -1 while none is stored
    int maxscore = 0;
    int ispass = 0;     // 1 once won
    int starNum = 0;

    PlayerLevelValue() = default;

    bool IsPass() const { return ispass == 1; }

    std::string ToString() const;

    // The default record of a key: that key, no time, nothing won.
    static std::string DefaultText(int key);

    // Reads a record text field by field; a field that is not a whole number, and every missing
    // trailing field, keeps its default. A field that is present but unreadable logs a warning.
    static PlayerLevelValue Parse(const std::string& text);
};
