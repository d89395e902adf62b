#pragma once

#include "data/DailyRewardConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <vector>

namespace engine
{
class Animator;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

// One day of the sign-in calendar: its title, reward and icon, the highlight that invites today's
// claim and the mark of a claimed day. Its parts are found by child path when first filled.
class DailyRewardItem : public engine::Component
{
public:
    static constexpr const char* kShake = "awardtip_shake";
    static constexpr const char* kIdle = "awardtip_idle";

    DailyRewardValue rewardData;
    engine::Handle<engine::Text> text_title;
    engine::Handle<engine::Text> text_gold;
    engine::Handle<engine::Text> text_des;
    engine::Handle<engine::Image> img_icon;
    engine::Handle<engine::Animator> tip_icon;
    engine::ObjectRef obj_gold;
    engine::ObjectRef obj_light;
    engine::Handle<engine::Button> btn_choose;
    engine::ObjectRef obj_true;

    void SetValue(const DailyRewardValue& value);
    void SetState(int curidx, bool today);
    void OnClickedChoose();

    // Records today's sign-in and, only when it was still open, pays goldnum x doublenum gold with
    // coins flying from trans_goldFly; the offer dialog pays through it too.
    static void GetSignAward(int goldnum, engine::Transform* trans_goldFly, int doublenum);

private:
    void PlayIcon(const char* state, bool white);
};

// The sign-in calendar: one cell per day of the table, the current day claimable once a calendar day.
class DailyRewardPanel : public BasePanel
{
public:
    std::vector<engine::Handle<DailyRewardItem>> AllDailyReward;

    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void UpdateShow();

private:
    std::vector<engine::Connection> subscriptions_;
};

// The home screen's sign-in button.
class DailyReward : public engine::Component
{
public:
    void OnClickedDailyAward();
};

void RegisterDailyRewardPanel();
