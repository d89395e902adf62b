#pragma once

#include "data/AchieveManager.h"
#include "data/AchievementInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GridRecycler;
class Image;
class RectTransform;
class ScrollView;
class Text;
class Toggle;
} // namespace engine

// One row of the achievement list: name, description, reward, progress and state, and the claim.
class AchievementItem : public engine::Component
{
public:
    engine::Handle<engine::Image> img_Icon;
    engine::Handle<engine::Image> img_lv;
    std::vector<engine::Handle<engine::Text>> text_awardNum;
    engine::Handle<engine::Text> text_name;
    engine::Handle<engine::Text> text_describe;
    engine::Handle<engine::Text> text_progress;
    engine::ObjectRef obj_unlock;
    engine::ObjectRef obj_lock;
    engine::ObjectRef obj_over;
    engine::ObjectRef obj_light;
    std::shared_ptr<AchievementInfo> datainfo;

    void SetValue(const std::shared_ptr<AchievementInfo>& info);
    void OnClickedGetReward();

    // The row's icon and grade sprites on two images; shared with the completion toast.
    static void ShowIcons(const AchievementValue& row, engine::Image* icon, engine::Image* grade);
    // The progress line of a row in that state ("" for passing a constellation).
    static std::string ProgressText(const AchievementValue& row, AchievementState state, int progress);
    static std::string NameText(const AchievementValue& row);
    static std::string DescribeText(const AchievementValue& row);
};

// The achievement list: all rows or only the uncompleted ones, the claimable first.
class AchievementPanel : public BasePanel
{
public:
    static constexpr int kTextAll = 58;
    static constexpr int kTextUncompleted = 59;
    static constexpr float kNativeAdDelay = 1.0f;
    static constexpr glm::vec2 kListSize{530.0f, 600.0f};
    static constexpr glm::vec2 kListSizeWithAd{530.0f, 480.0f};

    engine::Handle<engine::GridRecycler> content;
    // The list's scroll: 1 is the top.
    engine::Handle<engine::ScrollView> scrollbar_achievement;
    engine::ObjectRef btn_top;
    AchieveManager::InfoList AchieveList;
    engine::Handle<engine::Toggle> toggle_state;
    engine::Handle<engine::Text> text_toggleState;
    engine::Handle<engine::Text> text_allprogress;
    engine::ObjectRef obj_ad;
    bool nativeState = false;
    engine::Handle<engine::RectTransform> RectTrans_AchievenList;
    engine::ObjectRef top_left;
    engine::ObjectRef bottome_right;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;

    void OnChangeState();
    void ShowUncompletedList();
    void ShowAllList();
    void UpdateProgress();
    void OnClickedTop();
    void OnScrollbarChange();
    void UpdateLevelItem(engine::SceneObject* cell, int index);
    void OpenNativeAd();
    void AchieveManager_eventShowCompleted(const AchievementValue& row);

    struct ScreenRect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // The native ad's area in screen pixels, y from the top.
    ScreenRect GetRectSize() const;

private:
    void Sort();
    void SetListSize(glm::vec2 size);

    std::vector<engine::Connection> subscriptions_;
};

// The toast that slides in for each achievement completed in play, one after the other.
class AchieveTipPanel : public BasePanel
{
public:
    static constexpr float kIconY = -130.0f;

    engine::Handle<engine::Image> Img_Icon;
    engine::Handle<engine::Image> Img_Completed;
    engine::Handle<engine::Image> Img_Lv;
    engine::Handle<engine::RectTransform> Rtran_Icon;
    float timer1 = 0.3f;
    float timer2 = 0.2f;
    float showTimer = 2.0f;
    float hindPosX = 66.0f;
    float showPosX = -45.0f;
    std::string sound_achieve = "achieve";
    std::vector<AchievementValue> ShowIconList;
    bool showing = false;

    void OnStart() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void ShowIcon(const AchievementValue& row);
    // The row on screen now (empty id when none).
    const std::string& ShownId() const { return shown_.id; }

private:
    void SetIcon();
    void DisappearIcon();
    void MoveIconX(float x, float duration, float delay, engine::Ease ease, std::function<void()> done);

    AchievementValue shown_;
};

void RegisterAchievementPanel();
