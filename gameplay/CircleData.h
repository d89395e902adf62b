#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gameplay/OneCircleData.h"

// One row of the small-level table: a stage of up to five rings, numbered from the inside out.
class CircleData
{
public:
    static constexpr int kMaxRings = 5;

    float pitch = 1.0f;
    int id = 0;
    int num = 1;
    std::optional<std::string> c_1_hit, c_2_hit, c_3_hit, c_4_hit, c_5_hit;
    int c_1_shape = 0, c_2_shape = 0, c_3_shape = 0, c_4_shape = 0, c_5_shape = 0;
    float c_1_speed = 0.0f, c_2_speed = 0.0f, c_3_speed = 0.0f, c_4_speed = 0.0f, c_5_speed = 0.0f;
    float c_1_speed_add = 1.0f, c_2_speed_add = 1.0f, c_3_speed_add = 1.0f, c_4_speed_add = 1.0f, c_5_speed_add = 1.0f;
    int c_1_rotation_Y = 0, c_2_rotation_Y = 0, c_3_rotation_Y = 0, c_4_rotation_Y = 0, c_5_rotation_Y = 0;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("pitch", row.pitch);
        visit("id", row.id);
        visit("num", row.num);
        visit("c_1_hit", row.c_1_hit);
        visit("c_2_hit", row.c_2_hit);
        visit("c_3_hit", row.c_3_hit);
        visit("c_4_hit", row.c_4_hit);
        visit("c_5_hit", row.c_5_hit);
        visit("c_1_shape", row.c_1_shape);
        visit("c_2_shape", row.c_2_shape);
        visit("c_3_shape", row.c_3_shape);
        visit("c_4_shape", row.c_4_shape);
        visit("c_5_shape", row.c_5_shape);
        visit("c_1_speed", row.c_1_speed);
        visit("c_2_speed", row.c_2_speed);
        visit("c_3_speed", row.c_3_speed);
        visit("c_4_speed", row.c_4_speed);
        visit("c_5_speed", row.c_5_speed);
        visit("c_1_speed_add", row.c_1_speed_add);
        visit("c_2_speed_add", row.c_2_speed_add);
        visit("c_3_speed_add", row.c_3_speed_add);
        visit("c_4_speed_add", row.c_4_speed_add);
        visit("c_5_speed_add", row.c_5_speed_add);
        visit("c_1_rotation_Y", row.c_1_rotation_Y);
        visit("c_2_rotation_Y", row.c_2_rotation_Y);
        visit("c_3_rotation_Y", row.c_3_rotation_Y);
        visit("c_4_rotation_Y", row.c_4_rotation_Y);
        visit("c_5_rotation_Y", row.c_5_rotation_Y);
    }

    // The columns of ring k (1 to 5).
    std::optional<std::string>& Hit(int k);
    const std::optional<std::string>& Hit(int k) const;
    int& Shape(int k);
    int Shape(int k) const;
    float& RingSpeed(int k);
    float RingSpeed(int k) const;
    float& SpeedAdd(int k);
    float SpeedAdd(int k) const;
    int& RotationY(int k);
    int RotationY(int k) const;

    // The parsed rings, built on the first read and kept. Ring 1 turns as its column says and every
    // later non-empty ring turns against the previous non-empty one.
    const std::vector<OneCircleData>& AllCircle() const;
    // Forgets the parsed rings after the columns were changed.
    void ClearParsed() { _allcircle.reset(); }

    int GetAllScore() const;
    int GetCanHitNum() const;

private:
    mutable std::optional<std::vector<OneCircleData>> _allcircle;
};
