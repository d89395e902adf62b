/*
 * Shows the achievement list, lets finished rows be claimed, and plays the completion toasts.
 * AchievementPanel copies one of the tracker's lists, sorts the copy and gives its length to the
 * grid, which calls back into UpdateLevelItem to fill cells. Each AchievementItem draws itself
 * from a shared AchievementInfo, and a claim goes through AchieveManager, whose callback redraws
 * the row and sends off the gold. AchieveTipPanel runs apart from the list: rows wait in
 * ShowIconList, and the end of each tween starts the next step until the empty queue closes the
 * panel.
 */
#include "screens/AchievementPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridRecycler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "screens/GameGoldPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kOpenNativeAd = "OpenNativeAd";
// Rows of this type have a description without a parameter.
constexpr int kTypeAllFinished = 13;
constexpr int kTypePassConstellation = 15;

void SetText(const engine::Handle<engine::Text>& handle, const std::string& value)
{
    if (engine::Text* text = handle.Get())
    {
        text->SetText(value);
    }
}

// Looks for a part of the name, so every language whose name contains "Chinese" gets the Chinese
// columns and all others get the English ones.
bool IsChinese()
{
    return AppConst::LanguageName(AppConst::CurLanguage()).find("Chinese") != std::string::npos;
}

// Whether the sprite exists, without an error line for one that does not.
bool HasSprite(const std::string& name)
{
    // Hits and misses are both kept for the whole run, so a name that once failed to load is not
    // tried again.
    static std::map<std::string, bool> known;
    auto found = known.find(name);
    if (found == known.end())
    {
        found = known.emplace(name, engine::Sprite::Load(name) != nullptr).first;
    }
    return found->second;
}
} // namespace

// ---- row ----

std::string AchievementItem::NameText(const AchievementValue& row)
{
    return IsChinese() ? row.name_ch : engine::Format("<color=#0EA0F6FF>{0}</color>", row.name_en);
}

std::string AchievementItem::DescribeText(const AchievementValue& row)
{
    const std::string& format = IsChinese() ? row.desc_ch : row.desc_en;
    return row.type == kTypeAllFinished ? engine::Format(format) : engine::Format(format, row.param);
}

// At 3 of 10 an uncompleted row reads [3/10] with only the 10 in green; once completed, both
// numbers are green.
std::string AchievementItem::ProgressText(const AchievementValue& row, AchievementState state, int progress)
{
    if (row.type == kTypePassConstellation)
    {
        return "";
    }
    switch (state)
    {
    case AchievementState::Completed:
    case AchievementState::GotReward:
        return engine::Format("[<color=#4BED28FF>{0}</color>/<color=#4BED28FF>{1}</color>]", progress, row.param);
    case AchievementState::Uncompleted:
        return engine::Format("[{0}/<color=#4BED28FF>{1}</color>]", progress, row.param);
    }
    // Reached only by a state value outside the three cases.
    return "";
}

void AchievementItem::ShowIcons(const AchievementValue& row, engine::Image* icon, engine::Image* grade)
{
    if (icon != nullptr)
    {
        const std::string name = engine::Format("achieve_icon_{0}", row.type);
        const bool found = HasSprite(name);
        icon->SetEnabled(found);
        if (found)
        {
            icon->SetSprite(name);
            icon->SetNativeSize();
        }
    }
    if (grade != nullptr)
    {
        // An icon of "0" in the row stands for no grade.
        if (row.icon == "0")
        {
            grade->SetEnabled(false);
        }
        else if (HasSprite(row.icon))
        {
            grade->SetEnabled(true);
            grade->SetSprite(row.icon);
            grade->SetNativeSize();
        }
    }
}

// A null info is stored too, which makes later clicks on the cell do nothing, but the texts and
// images stay as they were.
void AchievementItem::SetValue(const std::shared_ptr<AchievementInfo>& info)
{
    datainfo = info;
    if (info == nullptr)
    {
        return;
    }
    const AchievementValue& d = info->Data;
    for (const auto& handle : text_awardNum)
    {
        SetText(handle, std::to_string(d.reward));
    }
    SetText(text_name, NameText(d));
    SetText(text_describe, DescribeText(d));
    ShowIcons(d, img_Icon.Get(), img_lv.Get());
    const int progress = AchieveManager::instance().GetOrAddAchStatistic(d.type).Progress();
    // The grid reuses cells, so the marks left by the previous row are switched off before the one
    // for this state goes on.
    SetActive(obj_unlock, false);
    SetActive(obj_lock, false);
    SetActive(obj_over, false);
    SetActive(obj_light, info->IsCompleted == AchievementState::Completed);
    switch (info->IsCompleted)
    {
    case AchievementState::Completed:
        // obj_lock marks a row that is completed but not yet claimed, and obj_unlock below marks
        // one still in progress, so the names are no guide to the state.
        SetActive(obj_lock, true);
        break;
    case AchievementState::Uncompleted:
        SetActive(obj_unlock, true);
        break;
    case AchievementState::GotReward:
        SetActive(obj_over, true);
        break;
    }
    SetText(text_progress, ProgressText(d, info->IsCompleted, progress));
}

void AchievementItem::OnClickedGetReward()
{
    // The local copy keeps the info alive through the claim even if SetValue gives this cell
    // another row meanwhile.
    const std::shared_ptr<AchievementInfo> info = datainfo;
    // Only a completed, unclaimed row passes, so a click on a row already in GotReward pays
    // nothing more.
    if (info == nullptr || info->IsCompleted != AchievementState::Completed)
    {
        return;
    }
    // The callback holds a handle instead of this, because the cell may be gone by the time it
    // runs.
    engine::Handle<AchievementItem> self(this);
    AchieveManager::instance().GetAchieveReward(*info, [self, info] {
        AchievementItem* item = self.Get();
        engine::SceneObject* origin = item != nullptr ? item->obj_over.Get() : nullptr;
        // The cell may have been handed to another row by a re-sort inside the claim.
        if (item != nullptr && item->datainfo == info)
        {
            item->SetValue(info);
        }
        // Runs whether or not the cell still shows this row; if the cell is gone, origin is null.
        // The amount comes from the captured info, never from the cell.
        GameGoldPanel::FlyGoldToCounter(info->Data.reward, origin);
    });
}

// ---- list ----

void AchievementPanel::OnCreate()
{
    BasePanel::OnCreate();
    if (engine::GridRecycler* list = content.Get())
    {
        list->onShowItem = [this](engine::SceneObject* cell, int index) { UpdateLevelItem(cell, index); };
    }
    if (engine::ScrollView* scroll = scrollbar_achievement.Get())
    {
        scroll->onValueChanged.AddListener([this] { OnScrollbarChange(); });
    }
    if (engine::Toggle* toggle = toggle_state.Get())
    {
        // The new value is ignored because OnChangeState reads the toggle itself, which also lets
        // other callers use it without an argument.
        toggle->onValueChanged.AddListener([this](bool) { OnChangeState(); });
    }
}

// The handlers capture this, so the connections are held only between enable and disable.
void AchievementPanel::OnEnable()
{
    subscriptions_.push_back(AchieveManager::eventUpdateAchievenProgress.Connect([this] { UpdateProgress(); }));
    subscriptions_.push_back(AchieveManager::eventShowCompleted.Connect(
        [this](const AchievementValue& row) { AchieveManager_eventShowCompleted(row); }));
}

void AchievementPanel::OnDisable()
{
    subscriptions_.clear();
}

void AchievementPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // Rebuilds the list on each opening, since the tracker's data may have changed while the panel
    // was closed.
    OnChangeState();
    UpdateProgress();
    nativeState = false;
    SetActive(obj_ad, false);
    SetListSize(kListSize);
    // A timer left from an earlier opening is dropped first, so at most one ad request is pending.
    CancelInvoke(kOpenNativeAd);
    Invoke([this] { OpenNativeAd(); }, kNativeAdDelay, kOpenNativeAd);
}

void AchievementPanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    // Closing within the first second stops the ad from appearing over whatever is shown next.
    CancelInvoke(kOpenNativeAd);
    // The ad is hidden only if this panel showed it. The list size and obj_ad are put back by the
    // next OnOpenPanel.
    if (nativeState)
    {
        InlandSdkTools::instance().HideNativeAd();
        nativeState = false;
    }
}

// Rebuilds the whole view: the label with the active choice highlighted, the chosen list, its
// order and the cells. A missing toggle counts as off and shows all rows.
void AchievementPanel::OnChangeState()
{
    LanguageManager& texts = LanguageManager::instance();
    const std::string a = texts.GetTextById(kTextAll);
    const std::string b = texts.GetTextById(kTextUncompleted);
    engine::Toggle* toggle = toggle_state.Get();
    if (toggle != nullptr && toggle->IsOn())
    {
        SetText(text_toggleState, engine::Format("{0}/<color=#FFC324FF>{1}</color>", a, b));
        ShowUncompletedList();
    }
    else
    {
        SetText(text_toggleState, engine::Format("<color=#FFC324FF>{0}</color>/{1}", a, b));
        ShowAllList();
    }
    Sort();
    if (engine::GridRecycler* list = content.Get())
    {
        // The count is set after AchieveList is final, so the indexes the grid asks for fit the
        // new list. RefreshAll follows because the rows can change while their number stays the
        // same.
        list->SetCount(static_cast<int>(AchieveList.size()));
        list->RefreshAll();
    }
}

void AchievementPanel::ShowUncompletedList()
{
    // Copies the pointers, not the infos: a claim shows in this list at once, but a row joins,
    // leaves or moves only at the next OnChangeState.
    AchieveList = AchieveManager::instance().UncompletedList;
}

void AchievementPanel::ShowAllList()
{
    AchieveList = AchieveManager::instance().AchieveList;
}

void AchievementPanel::Sort()
{
    // The list's own copy: the tracker keeps its lists in table order, which its completion pass and
    // the order of the toasts rely on.
    std::stable_sort(AchieveList.begin(), AchieveList.end(),
                     [](const std::shared_ptr<AchievementInfo>& a, const std::shared_ptr<AchievementInfo>& b) {
                         // Only a negative result puts a before b. Rows that compare as equal give
                         // false both ways, and the stable sort then leaves them in table order.
                         return AchieveManager::SortAchievement(*a, *b) < 0;
                     });
}

// Counts come from the tracker and not from AchieveList, so the toggle does not change them.
void AchievementPanel::UpdateProgress()
{
    AchieveManager& tracker = AchieveManager::instance();
    SetText(text_allprogress, engine::Format("{0}/{1}", tracker.CompletedCount(), tracker.TotalAchieveCount()));
}

void AchievementPanel::OnClickedTop()
{
    if (engine::ScrollView* scroll = scrollbar_achievement.Get())
    {
        // Any movement still running is stopped first, or it could carry the list away from the
        // top again.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    // Called directly so that the button is updated even if setting the position raises no event.
    OnScrollbarChange();
}

void AchievementPanel::OnScrollbarChange()
{
    engine::ScrollView* scroll = scrollbar_achievement.Get();
    const float value = scroll != nullptr ? scroll->VerticalNormalizedPosition() : 1.0f;
    // The tolerance absorbs rounding: 0.9995 still counts as the top and hides the button, while
    // 0.99 shows it. Without a scroll view the value is 1, so the button stays hidden.
    SetActive(btn_top, std::abs(value - 1.0f) > 0.001f);
}

void AchievementPanel::UpdateLevelItem(engine::SceneObject* cell, int index)
{
    // An index outside the current list leaves the cell as it is.
    if (cell == nullptr || index < 0 || index >= static_cast<int>(AchieveList.size()))
    {
        return;
    }
    if (auto* item = cell->GetComponent<AchievementItem>())
    {
        item->SetValue(AchieveList[static_cast<std::size_t>(index)]);
    }
}

void AchievementPanel::AchieveManager_eventShowCompleted(const AchievementValue& /*row*/)
{
    // A completed row may change its place or leave the uncompleted list, so the whole list is
    // rebuilt instead of one cell.
    OnChangeState();
    UpdateProgress();
}

// Measures the area between the two marker objects, or returns all zeros if a marker or the canvas
// is missing. Corners at (100.6, 200.2) and (400.1, 350.9) give x 100, y 200, width 299 and height
// 150, since fractions are cut off. The position is taken from top_left alone; the absolute values
// affect only the size.
AchievementPanel::ScreenRect AchievementPanel::GetRectSize() const
{
    ScreenRect area;
    engine::SceneObject* a = top_left.Get();
    engine::SceneObject* b = bottome_right.Get();
    const auto* rect = a != nullptr ? a->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (b == nullptr || canvas == nullptr)
    {
        return area;
    }
    // Screen points here already run from the top edge down.
    const glm::vec2 p = canvas->WorldToScreen(a->GetTransform().Position());
    const glm::vec2 q = canvas->WorldToScreen(b->GetTransform().Position());
    area.x = static_cast<int>(p.x);
    area.y = static_cast<int>(p.y);
    area.width = static_cast<int>(std::abs(q.x - p.x));
    area.height = static_cast<int>(std::abs(q.y - p.y));
    return area;
}

void AchievementPanel::OpenNativeAd()
{
    InlandSdkTools& host = InlandSdkTools::instance();
    // When ads are off or none is ready the list keeps its full height, and no further attempt is
    // scheduled here.
    if (!GameADManager::instance().IncludeAD() || !host.isReadyNative())
    {
        return;
    }
    const ScreenRect area = GetRectSize();
    host.ShowNativeAd("achievement", area.x, area.y, area.width, area.height);
    // Remembered so that OnClosePanel knows there is an ad to hide.
    nativeState = true;
    // The list gets 120 units shorter, from 600 to 480, to make room for the ad.
    SetListSize(kListSizeWithAd);
    SetActive(obj_ad, true);
}

void AchievementPanel::SetListSize(glm::vec2 size)
{
    if (engine::RectTransform* list = RectTrans_AchievenList.Get())
    {
        list->SetSizeDelta(size);
    }
}

// ---- toast ----

void AchieveTipPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void AchieveTipPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    if (engine::Image* icon = Img_Icon.Get())
    {
        // Must be set before ShowIcon, because SetIcon moves the icon through this handle.
        Rtran_Icon = icon->GetComponent<engine::RectTransform>();
    }
    if (std::optional<AchievementValue> row = TryArg<AchievementValue>(obj, 0))
    {
        ShowIcon(*row);
    }
}

// Starts the sequence only when it is idle. While a toast is running the row just waits in the
// queue, and SetIcon picks it up when its turn comes.
void AchieveTipPanel::ShowIcon(const AchievementValue& row)
{
    ShowIconList.push_back(row);
    if (!showing)
    {
        SetIcon();
    }
}

// Plays the next queued row, or closes the panel when none is left. With the default timers a row
// takes 2.8 seconds: 0.3 to slide in, 0.2 to fill, 2.0 of waiting and 0.3 to slide out.
void AchieveTipPanel::SetIcon()
{
    if (ShowIconList.empty())
    {
        showing = false;
        shown_ = {};
        ClosePanel();
        return;
    }
    showing = true;
    // Copied before the erase, which would leave a reference into the queue pointing at another
    // row or at nothing.
    shown_ = ShowIconList.front();
    ShowIconList.erase(ShowIconList.begin());
    AchievementItem::ShowIcons(shown_, Img_Icon.Get(), Img_Lv.Get());
    SoundManager::instance().PlayEffectOneShot("Sound/sfx/" + sound_achieve, SoundLayer::SoundOnce, false);
    engine::Image* fill = Img_Completed.Get();
    if (fill != nullptr)
    {
        fill->SetFillAmount(0.0f);
    }
    if (engine::RectTransform* rect = Rtran_Icon.Get())
    {
        // The slide starts from the icon's current position, so the icon is placed at the hidden
        // one first.
        rect->SetAnchoredPosition({hindPosX, kIconY});
    }
    // OutBack runs slightly past showPosX and then settles on it.
    MoveIconX(showPosX, timer1, 0.0f, engine::Ease::OutBack, nullptr);
    engine::Handle<engine::Image> fillHandle = Img_Completed;
    engine::Handle<AchieveTipPanel> self(this);
    // This tween runs even without a fill image, because its completion leads on to DisappearIcon;
    // otherwise showing would stay true and the queue would stop. The delay of timer1 makes it
    // begin as the slide in ends.
    engine::Tween::To<float>([fillHandle] { return fillHandle ? fillHandle->fillAmount : 0.0f; },
                             [fillHandle](float value) {
                                 if (fillHandle)
                                 {
                                     fillHandle->SetFillAmount(value);
                                 }
                             },
                             1.0f, timer2, fill != nullptr ? engine::TweenTarget(fill) : engine::TweenTarget(this))
        .SetDelay(timer1)
        .OnComplete([self] {
            if (AchieveTipPanel* panel = self.Get())
            {
                panel->DisappearIcon();
            }
        });
}

void AchieveTipPanel::DisappearIcon()
{
    engine::Handle<AchieveTipPanel> self(this);
    // showTimer is spent as the delay before the slide, so the icon rests in view for that long.
    // The end of the slide calls SetIcon, which closes the loop.
    MoveIconX(hindPosX, timer1, showTimer, engine::Ease::Linear, [self] {
        if (AchieveTipPanel* panel = self.Get())
        {
            panel->SetIcon();
        }
    });
}

// Moves only x and writes the current y back, so the height set in SetIcon is kept. The getter and
// setter check the handle on each call, since the icon may be destroyed while the tween runs. An
// empty done means nothing follows the move.
void AchieveTipPanel::MoveIconX(float x, float duration, float delay, engine::Ease ease, std::function<void()> done)
{
    engine::Handle<engine::RectTransform> rect = Rtran_Icon;
    engine::Tween tween = engine::Tween::To<float>(
        [rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
        [rect](float value) {
            if (rect)
            {
                rect->SetAnchoredPosition({value, rect->AnchoredPosition().y});
            }
        },
        x, duration, rect ? engine::TweenTarget(rect.Get()) : engine::TweenTarget(this));
    tween.SetEase(ease).SetDelay(delay);
    if (done)
    {
        tween.OnComplete(std::move(done));
    }
}

void RegisterAchievementPanel()
{
    using I = AchievementItem;
    // Each string is the name a member is known by in the registry, so a member can be renamed in
    // C++ as long as its string stays.
    engine::TypeRegistry::Register<AchievementItem>("AchievementItem")
        .Field("img_Icon", &I::img_Icon)
        .Field("img_lv", &I::img_lv)
        .Field("text_awardNum", &I::text_awardNum)
        .Field("text_name", &I::text_name)
        .Field("text_describe", &I::text_describe)
        .Field("text_progress", &I::text_progress)
        .Field("obj_unlock", &I::obj_unlock)
        .Field("obj_lock", &I::obj_lock)
        .Field("obj_over", &I::obj_over)
        .Field("obj_light", &I::obj_light)
        .Method("OnClickedGetReward", &I::OnClickedGetReward);
    using P = AchievementPanel;
    engine::TypeRegistry::Register<AchievementPanel>("AchievementPanel")
        .Base<BasePanel>()
        .Field("content", &P::content)
        .Field("scrollbar_achievement", &P::scrollbar_achievement)
        .Field("btn_top", &P::btn_top)
        .Field("toggle_state", &P::toggle_state)
        .Field("text_toggleState", &P::text_toggleState)
        .Field("text_allprogress", &P::text_allprogress)
        .Field("obj_ad", &P::obj_ad)
        .Field("RectTrans_AchievenList", &P::RectTrans_AchievenList)
        .Field("top_left", &P::top_left)
        .Field("bottome_right", &P::bottome_right)
        .Method("OnChangeState", &P::OnChangeState)
        .Method("UpdateProgress", &P::UpdateProgress)
        .Method("OnClickedTop", &P::OnClickedTop)
        .Method("OnScrollbarChange", &P::OnScrollbarChange)
        .Method("OpenNativeAd", &P::OpenNativeAd);
    using T = AchieveTipPanel;
    // The timers and positions are registered fields, so registered data can replace the defaults
    // in the header.
    engine::TypeRegistry::Register<AchieveTipPanel>("AchieveTipPanel")
        .Base<BasePanel>()
        .Field("Img_Icon", &T::Img_Icon)
        .Field("Img_Completed", &T::Img_Completed)
        .Field("Img_Lv", &T::Img_Lv)
        .Field("timer1", &T::timer1)
        .Field("timer2", &T::timer2)
        .Field("showTimer", &T::showTimer)
        .Field("hindPosX", &T::hindPosX)
        .Field("showPosX", &T::showPosX)
        .Field("sound_achieve", &T::sound_achieve);
}
