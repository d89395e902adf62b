#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The gold pieces that burst from a gold break and fly to the gold counter. One pooled effect object
// per break: it sits under the interface root with a full-screen rect, the pieces are 3D models in
// that rect's space, and it goes back to the field pools a fixed time after every enabling.
class GameGoldBreakEff : public engine::Component
{
public:
    // Raised once per piece as it turns towards the counter.
    static inline engine::Event<> eventUpdateGold;

    static constexpr int kClipTemplates = 9;

    std::string sound_fly_gold_end = "fly_gold_end";
    // Spread of the first stage around the break point, in interface units.
    float offset_minX = -300.0f;
    float offset_maxX = 300.0f;
    float offset_minY = -300.0f;
    float offset_maxY = 300.0f;
    // Base durations of the burst and of the flight to the counter; each piece takes up to 0.3 s off
    // both.
    float time_fly_1 = 0.4f;
    float time_fly_2 = 0.4f;
    // Pieces made so far, reused by index.
    std::vector<engine::ObjectRef> clip_items;
    // Working points: the break on screen, an interface point, a piece's start and the counter, the
    // last two in this effect's rect space.
    glm::vec3 screenPos{0.0f};
    glm::vec3 tempPos{0.0f};
    glm::vec3 LocalPos{0.0f};
    glm::vec3 targetPos{0.0f};

    void OnEnable() override;
    void OnDestroy() override;

    // One piece from each marker along a round arc.
    void SetValue(const std::vector<engine::SceneObject*>& startPos);
    // `num` pieces from one point, then the arrival rings; the centre variant's pieces ring only then.
    void SetValue(engine::SceneObject* startPos, int num, bool iscenter);
    // Pieces spread along the polygon edges from each corner marker (the markers are moved).
    void SetValue(const std::vector<engine::SceneObject*>& startPos, int num, int segment);
    void CreateClipItem();

    // The pieces of the last SetValue that are flying (tests and the screenshot tool).
    int FlyingCount() const { return flying_; }
    // Seconds after an enabling when the effect goes back to the pool.
    float ReturnTime() const { return time_fly_1 + time_fly_2; }

    // Installs how the field's gold breaks start this effect.
    static void InstallBreakHooks();
    // Takes the pooled effect object under the interface root and shows it; null when it has none.
    static GameGoldBreakEff* PlaceUnderInterface(engine::SceneObject* effect);

private:
    // The common set-up: the counter's point and pieces up to `count`.
    void BeginBreak();
    // Piece k flies from the start object; false when the piece could not be made.
    bool SetEffValue(int k, engine::SceneObject* start, bool iscenter);
    engine::SceneObject* PieceAt(int k);
    void HidePiecesFrom(int first);
    glm::vec3 InterfacePointOfWorld(const glm::vec3& world) const;
    void StartSecondStage(engine::ObjectRef piece, float d, bool iscenter);
    void Arrive(engine::ObjectRef piece, bool iscenter);
    void PlayArrivalSound() const;
    engine::Routine CenterSounds();

    std::uint32_t returnTimer_ = 0;
    int flying_ = 0;
};

void RegisterGameGoldBreakEff();
