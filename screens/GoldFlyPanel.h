#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "engine/tween/Easing.h"
#include "framework/BasePanel.h"

#include <glm/vec3.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Component;
class Image;
class Transform;
} // namespace engine

// Coins that fly from where a reward was paid to the gold counter. Opened by CommonFunc::ShowFlyGold
// and never closed: later flights reuse the panel and its coins. The flight's start tells the counter
// to count up the change it held back.
class GoldFlyPanel : public BasePanel
{
public:
    // One coin.
    struct IconTransform
    {
        engine::ObjectRef transform;
        engine::Handle<engine::Image> image;
    };

    struct GoldFlyAtt
    {
        // Flight time of a coin, and the delay of the counter's count-up.
        float flyTimer = 1.5f;
        float flyInterval = 0.1f;
        engine::Ease easeType = engine::Ease::InOutSine;
        float jump_time = 0.1f;
        float jump_power = 5.0f;
        // Range of the random middle point of a flight, as an offset from its start.
        float minX = -200.0f;
        float maxX = 200.0f;
        float minY = -100.0f;
        float maxY = 0.0f;
    };
    static GoldFlyAtt _GoldFlyAtt;

    // One hop of the counter at a time, shared with the gold-break pieces.
    static inline bool canjump = true;
    // A flight starts.
    static inline engine::Event<> eventGoldUpdateNum;

    static constexpr const char* kCoinSprite = "icon_2";

    std::string sound_fly_gold_start = "fly_gold_start";
    std::string sound_fly_gold_end = "fly_gold_end";
    // Template of one coin (hidden).
    engine::ObjectRef Gobj_GoldIcon;
    // Idle coins.
    std::deque<IconTransform> CacheFlyGolds;

    void OnStart() override;

    // [count, origin, gold bar, gold icon, gold text]; fewer entries show nothing.
    void OnOpenPanel(const PanelArgs& content) override;
    void ShowFlyGoldAnimation(int count, engine::Transform* originalTrans, engine::Transform* goldBarTrans,
                              engine::Transform* goldIconTrans, engine::Component* goldTxt);

    // 5 coins for less than 100 gold, else 10: idle ones first, then new hidden clones.
    std::vector<IconTransform> GetFlyGoldList(int count);
    // The object's point in this panel's rect (z 0).
    glm::vec3 GetRelativeLocalPosition(const engine::Transform& trans) const;
    void FlySingleTrans(const IconTransform& item, glm::vec3 startPos, glm::vec3 endPos,
                        std::function<void()> callback);
    void RecycleGold(const IconTransform& item);
    static float GetAnimationTimeForGoldCount(int count) { return count < 100 ? 0.5f : 1.0f; }

    // Coins in the air.
    int FlyingCount() const { return static_cast<int>(flying_.size()); }

private:
    engine::Routine FlyGoldAnimation(std::vector<IconTransform> golds, glm::vec3 origin);
    void OnGoldArrived(const IconTransform& item);

    engine::ObjectRef _goldTarget;
    engine::ObjectRef _goldIconTrans;
    engine::Handle<engine::Component> _goldTxt;
    std::vector<engine::ObjectRef> flying_;
};

inline GoldFlyPanel::GoldFlyAtt GoldFlyPanel::_GoldFlyAtt{};

void RegisterGoldFlyPanel();
