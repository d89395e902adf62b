#pragma once

#include <string>
#include <vector>

#include "gameplay/ArcItemData.h"
#include "gameplay/ShapeTypeEnum.h"

// One parsed ring of a small-level row: its signed speed, speed boost, shape, arc slots and start rotation.
class OneCircleData
{
public:
    OneCircleData() = default;
    // levelid (the row id) and idx (the 0-based ring position) name the ring in error lines and let a
    // nested slot find its row without looping back.
    OneCircleData(float speed, float speedadd, const std::string& hit, int shape, int rotation_Y, int levelid, int idx);

    float Speed = 0.0f;
    float SpeedAdd = 1.0f;
    ShapeTypeEnum ShapeType = ShapeTypeEnum::Circle;
    std::vector<ArcItemData> HitState;
    int RotationY = 0;

    // No slot, or exactly one slot that is a gap.
    bool IsNull() const;

    // Score and count of the arcs that can be broken; a nested slot adds its row's own totals.
    int GetCanHitNum_Score(int basescore) const;
    int GetCanHitNum() const;

    std::string GetHitData() const;

    int RowId() const { return rowId_; }
    // Number of hit counts that could not be read when the text was parsed.
    int ParseErrors() const { return parseErrors_; }

private:
    int rowId_ = 0;
    int parseErrors_ = 0;
};
