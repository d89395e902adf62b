#pragma once

#include <string>
#include <vector>

#include "gameplay/ArcItemData.h"

// The ring text of a small-level row: arc entries "h" or "h:t" separated by ',', one per slot.
class RingText
{
public:
    // Parses a ring text; an unreadable hit count becomes an unbreakable arc with one error line naming
    // the row id and the 0-based ring position. Returns the number of such errors through errors.
    static std::vector<ArcItemData> Parse(const std::string& hit, int levelid, int idx, int* errors = nullptr);

    // Writes the entries back so that they read back the same.
    static std::string Write(const std::vector<ArcItemData>& entries);
};
