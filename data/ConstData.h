#pragma once

#include <array>
#include <string>

// Typed access to the tuning constants of GameDataConfig. Nothing is cached: every read looks the row
// up again, so an edited table takes effect at the next read.
class ConstData
{
public:
    static int SCORE_GOOD();
    static int SCORE_COOL();
    static int SCORE_PREFECT();
    static int GOLDCENTER_LEVEL();
    // Pacing block sizes; a value of 0 or less is a data error and logs one more error line.
    static int PROPCUBE_LEVEL();
    static int PROPCUBE_NUM();
    static int GOLDARC_LEVEL();
    static int GOLDARC_NUM();
    static int PRICE_REPLACE();
    static int SCORE_BULLET();
    static int GOLD_CUBEPROP();
    static int GOLD_CENTERCIRCLE();
    static int GOLD_ARC();
    static int BULLET_CUBEPROP();
    static int BULLET_ARC_COLOR();
    static int BULLET_ARC_REPLACE();
    static float CIRCLE_CHANGE_USE_TIME();
    static float CIRCLE_CHANGE_CONTINUED_TIME();
    static float CIRCLE_TRANSPARENT_USE_TIME();
    static float CIRCLE_TRANSPARENT_CONTINUED_TIME();
    static float ADD_SPEED_USE_TIME();
    static float ADD_SPEED_CONTINUED_TIME();
    static float CIRCLE_ZOOM_USE_TIME();
    static float CIRCLE_ZOOM_CONTINUED_TIME();
    static float STARSCORE_3();
    static float STARSCORE_2();
    static float STARSCORE_1();
    static int Share_limit();
    static int Share_coin_num();
    static int SUCCESS_DOUBLE();
    static int SIGIN_DOUBLE();

    // Vertex indices of the arc mesh pieces, three per triangle.
    static const std::array<int, 24> triangles_nomal;
    static const std::array<int, 42> triangles_special;
    static const std::array<int, 72> triangles_left_right;

    static int ReadInt(const std::string& id);
    static float ReadFloat(const std::string& id);
    // The float read truncated toward zero.
    static int ReadFloatAsInt(const std::string& id);
};
