/*
 * Keeps one progress counter per achievement type and moves table rows from uncompleted to
 * completed to claimed. Initialize must run first, since it reads the stored states and creates
 * the counters that later reports add to. TriggerEnter changes a counter or completes a row by id;
 * a pass then completes rows that reached their target, applies the all-finished rule, stores
 * everything and raises the progress event. GetAchieveReward pays the gold later. Row objects are
 * shared between AchieveList and the completed or uncompleted list, so a state change shows in
 * both.
 */
#include "data/AchieveManager.h"

#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/PanelName.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"

#include <algorithm>
#include <cstdint>

using engine::Format;
using engine::KeyValueStore;
using engine::Log;

namespace
{
bool IsIn(const AchieveManager::InfoList& list, const std::shared_ptr<AchievementInfo>& info)
{
    return std::find(list.begin(), list.end(), info) != list.end();
}
} // namespace

// Empties the lists and reward counts first, so a second call rebuilds them instead of doubling
// them.
void AchieveManager::Initialize()
{
    _achieveRewardCount = 0;
    _achieveProgressRewardCount = 0;
    _achStatisticList.clear();
    _curFightChangeDic.clear();
    CompletedList.clear();
    UncompletedList.clear();
    CurFightShowList.clear();
    AchieveList.clear();
    for (const AchievementValue& row : ConfigControl::instance().AchievementConf().GetAllValue())
    {
        // Rows of one type share one counter, made here on the first such row. AddAchieveProgress
        // and SetAchieveProgress only log an error for a type without one.
        GetOrAddAchStatistic(row.type);
        const AchievementState state = LoadAchievementState(row.id);
        auto info = std::make_shared<AchievementInfo>(row, state);
        if (state == AchievementState::Uncompleted)
        {
            UncompletedList.push_back(info);
        }
        else
        {
            CompletedList.push_back(info);
            // Claimed rows are in CompletedList too, but only rows still waiting for their claim
            // count as rewards.
            if (state == AchievementState::Completed)
            {
                ++_achieveRewardCount;
            }
        }
        AchieveList.push_back(info);
    }
}

void AchieveManager::Uninitialize()
{
    SaveDatas();
}

// A report whose number is missing leaves the counter alone, yet the pass at the end runs for
// every report, even for a type the switch does not handle.
void AchieveManager::TriggerEnter(AchievementType trigger, const Args& param)
{
    const int type = static_cast<int>(trigger);
    auto number = [&](int& value) {
        if (!param.empty() && std::holds_alternative<int>(param.front()))
        {
            value = std::get<int>(param.front());
            return true;
        }
        Log::Error(Format("Achievement report {0} came without its number", AchievementTypeName(trigger)));
        return false;
    };
    int value = 0;
    switch (trigger)
    {
    case AchievementType::LevelPass:
    case AchievementType::BulletNum:
    case AchievementType::BatterySkinNum:
    case AchievementType::BulletSkinNum:
    case AchievementType::SkillUseNum:
    case AchievementType::PropUseNum:
    case AchievementType::CubeKillNum:
    case AchievementType::GoldCenterLevel:
    case AchievementType::ColorArcNum:
    case AchievementType::IncentivizedADNum:
    case AchievementType::AllFinished:
        AddAchieveProgress(type, 1);
        break;
    case AchievementType::GoldGetNum:
    case AchievementType::GoldSpendNum:
    case AchievementType::AllStarNum:
        if (number(value))
        {
            AddAchieveProgress(type, value);
        }
        break;
    case AchievementType::PassConstellation:
        if (!param.empty())
        {
            const auto& id = param.front();
            // Row ids are text, so a whole number is converted first: 7 looks for the row with id
            // "7". No counter is involved.
            SetAchieveComplete(std::holds_alternative<std::string>(id) ? std::get<std::string>(id)
                                                                       : std::to_string(std::get<int>(id)));
        }
        break;
    case AchievementType::Signin:
        if (number(value))
        {
            // The report carries a total, not an amount to add, so it replaces the counter when it
            // is higher.
            SetAchieveProgress(type, value);
        }
        break;
    default:
        break;
    }
    GetCurFightChangeList();
}

std::shared_ptr<AchStatistic> AchieveManager::FindStatistic(int type) const
{
    for (const auto& statistic : _achStatisticList)
    {
        if (statistic->IsEqual(type))
        {
            return statistic;
        }
    }
    return nullptr;
}

// The counters sit behind shared pointers, so the returned reference stays valid when the list
// grows.
AchStatistic& AchieveManager::GetOrAddAchStatistic(int type)
{
    if (auto found = FindStatistic(type))
    {
        return *found;
    }
    auto statistic = std::make_shared<AchStatistic>(type);
    statistic->SetProgress(LoadAchievementProgress(statistic->EAchieveType));
    _achStatisticList.push_back(statistic);
    return *statistic;
}

int AchieveManager::GetAchieveProgress(int type) const
{
    if (auto statistic = FindStatistic(type))
    {
        return statistic->Progress();
    }
    Log::Error(Format("GetAchieveProgress ERROR : {0}", type));
    return 0;
}

int AchieveManager::GetProgressByAchievementType(int type)
{
    return GetOrAddAchStatistic(type).Progress();
}

int AchieveManager::AddAchieveProgress(int type, int factor)
{
    auto statistic = FindStatistic(type);
    if (!statistic)
    {
        Log::Error(Format("AddAchieveProgress ERROR : {0}", type));
        return 0;
    }
    UpdateCurFightChangeList(type, statistic);
    return statistic->AddProgress(factor);
}

void AchieveManager::SetAchieveProgress(int type, int progress)
{
    auto statistic = FindStatistic(type);
    if (!statistic)
    {
        Log::Error(Format("SetAchieveProgress ERROR : {0}", type));
        return;
    }
    // Progress does not go down here: with 5 counted, a report of 3 or 5 changes nothing and
    // leaves the type unmarked, while 6 is stored and marks it.
    if (progress > statistic->Progress())
    {
        UpdateCurFightChangeList(type, statistic);
        statistic->SetProgress(progress);
    }
}

void AchieveManager::UpdateCurFightChangeList(int type, const std::shared_ptr<AchStatistic>& statistic)
{
    // An existing entry is left as it is, which is enough because it points to the live counter
    // and sees later progress.
    _curFightChangeDic.emplace(type, statistic);
}

// Completes the row whatever its progress. It walks a copy because Complete erases from
// UncompletedList, and it checks each match again because a nested pass may have completed it. An
// id that is unknown or already completed does nothing.
void AchieveManager::SetAchieveComplete(const std::string& id)
{
    const InfoList snapshot = UncompletedList;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        if ((*it)->ID() == id && IsIn(UncompletedList, *it))
        {
            Complete(*it);
        }
    }
}

void AchieveManager::AchieveComplete(int index)
{
    if (index < 0 || index >= static_cast<int>(UncompletedList.size()))
    {
        Log::Error(Format("AchieveComplete: no uncompleted achievement at {0}", index));
        return;
    }
    Complete(UncompletedList[static_cast<std::size_t>(index)]);
}

// The row leaves UncompletedList and is counted before UpdateAllBullet, because a nested pass
// started there must find it closed or it would complete it again. Nothing is stored here; the
// passes do that through SaveDatas.
void AchieveManager::Complete(const std::shared_ptr<AchievementInfo>& info)
{
    InlandSdkTools::instance().CustomEvent("achieve_" + info->ID());
    CompletedList.push_back(info);
    info->IsCompleted = AchievementState::Completed;
    ShowCompletedTip(info->Data);
    std::erase(UncompletedList, info);
    ++_achieveRewardCount;
    PlayerData::instance().UpdateAllBullet();
}

void AchieveManager::CompleteReached(bool onlyChanged)
{
    // Completing a row can unlock a skin, whose report runs a nested pass over the same lists;
    // walking a copy and checking each row is still open keeps both walks sound.
    const InfoList snapshot = UncompletedList;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        const std::shared_ptr<AchievementInfo>& info = *it;
        if (!IsIn(UncompletedList, info))
        {
            continue;
        }
        std::shared_ptr<AchStatistic> statistic;
        // A report needs to look only at types marked in _curFightChangeDic; a refresh checks each
        // open row against its counter.
        if (onlyChanged)
        {
            auto changed = _curFightChangeDic.find(info->Data.type);
            statistic = changed == _curFightChangeDic.end() ? nullptr : changed->second;
        }
        else
        {
            statistic = FindStatistic(info->Data.type);
        }
        if (statistic && statistic->Progress() >= info->Data.param)
        {
            CurFightShowList.push_back(info);
            Complete(info);
        }
    }
}

void AchieveManager::FinishAllFinished()
{
    if (UncompletedList.size() != 1 ||
        UncompletedList.front()->Data.type != static_cast<int>(AchievementType::AllFinished))
    {
        return;
    }
    // One report per step until the target would nest a pass per step; stepping straight to the
    // target ends in the same progress and state.
    const int type = static_cast<int>(AchievementType::AllFinished);
    const std::int64_t missing =
        static_cast<std::int64_t>(UncompletedList.front()->Data.param) - GetOrAddAchStatistic(type).Progress();
    // Adding also marks the type as changed, without which the pass below would skip the row. With
    // a target of 20 and a progress of 5 this adds 15; a progress already at the target still gets
    // 1.
    AddAchieveProgress(type, static_cast<int>(std::clamp<std::int64_t>(missing, 1, INT32_MAX)));
    CurFightShowList.clear();
    CompleteReached(true);
}

// The all-finished rule follows the pass because it looks at what is still open, and the save
// follows both so that it stores their results.
void AchieveManager::GetCurFightChangeList()
{
    CurFightShowList.clear();
    CompleteReached(true);
    FinishAllFinished();
    SaveDatas();
    eventUpdateAchievenProgress.Raise();
}

// Also completes rows whose stored progress already reaches the target although no report has
// touched their type since Initialize, as after a target in the table was lowered.
void AchieveManager::RefreshAchievementState()
{
    CurFightShowList.clear();
    CompleteReached(false);
    FinishAllFinished();
    SaveDatas();
    eventUpdateAchievenProgress.Raise();
}

void AchieveManager::ShowCompletedTip(const AchievementValue& row)
{
    UIPanelManager::instance().OpenPanel(PanelName::AchieveTipPanel, {PanelArg::Of(row)});
    eventShowCompleted.Raise(row);
}

void AchieveManager::TestCompletedTip(const AchievementValue& row)
{
    ShowCompletedTip(row);
}

void AchieveManager::GetAchieveReward(AchievementInfo& info, const std::function<void()>& action)
{
    if (info.IsCompleted != AchievementState::Completed)
    {
        Log::Warning(Format("Achievement {0} has no reward to claim", info.ID()));
        return;
    }
    // Marked before the gold is paid and the action runs, so a second claim made from inside
    // either is refused by the check above.
    info.IsCompleted = AchievementState::GotReward;
    PlayerData::instance().SetPlayerGold(info.Data.reward, true);
    if (action)
    {
        action();
    }
    SaveAchievementState(info.ID(), AchievementState::GotReward);
    _achieveRewardCount = std::max(0, _achieveRewardCount - 1);
    eventUpdateAchievenProgress.Raise();
}

bool AchieveManager::GetAchievementState(const std::string& aId) const
{
    return std::any_of(CompletedList.begin(), CompletedList.end(),
                       [&](const std::shared_ptr<AchievementInfo>& info) { return info->ID() == aId; });
}

int AchieveManager::TotalAchieveCount()
{
    // 0 stands for not counted yet, so a filled table is counted once and an empty one on each
    // call.
    if (_totalAchieveCount == 0)
    {
        _totalAchieveCount = static_cast<int>(ConfigControl::instance().AchievementConf().GetAllValue().size());
    }
    return _totalAchieveCount;
}

void AchieveManager::ChangeCanGetRewardCount(int achieveRewardDelta, int achievePorgressRewardDelta)
{
    _achieveRewardCount = std::max(0, _achieveRewardCount + achieveRewardDelta);
    _achieveProgressRewardCount = std::max(0, _achieveProgressRewardCount + achievePorgressRewardDelta);
}

void AchieveManager::SaveDatas()
{
    // Named so that it lives until the method ends and spans all the writes below; a temporary
    // would be gone after its own statement.
    KeyValueStore::Batch batch;
    for (const auto& statistic : _achStatisticList)
    {
        SaveAchievementProgress(statistic->EAchieveType, statistic->Progress());
    }
    for (const auto& info : CompletedList)
    {
        SaveAchievementState(info->ID(), info->IsCompleted);
    }
    for (const auto& info : UncompletedList)
    {
        SaveAchievementState(info->ID(), AchievementState::Uncompleted);
    }
}

AchievementState AchieveManager::LoadAchievementState(const std::string& id)
{
    const int stored = KeyValueStore::GetInt(Format(KEY_FMT_STATE, id), static_cast<int>(AchievementState::Uncompleted));
    // The test relies on Completed and GotReward being the lowest and highest numbers: 0 and 4 are
    // both refused. A row never stored reads as Uncompleted without a warning.
    if (stored < static_cast<int>(AchievementState::Completed) || stored > static_cast<int>(AchievementState::GotReward))
    {
        Log::Warning(Format("Saved state {0} of achievement {1} is unknown; it reads as not completed", stored, id));
        return AchievementState::Uncompleted;
    }
    return static_cast<AchievementState>(stored);
}

void AchieveManager::SaveAchievementState(const std::string& id, AchievementState state)
{
    KeyValueStore::SetInt(Format(KEY_FMT_STATE, id), static_cast<int>(state));
}

int AchieveManager::LoadAchievementProgress(AchievementType type)
{
    const std::string key = Format(KEY_FMT_PROGRESS, AchievementTypeName(type));
    const int stored = KeyValueStore::GetInt(key, 0);
    // Counts only grow from 0; a negative one would keep its rows out of reach for good.
    if (stored < 0)
    {
        Log::Warning(Format("Saved progress {0} under {1} is negative; it reads as 0", stored, key));
        return 0;
    }
    return stored;
}

void AchieveManager::SaveAchievementProgress(AchievementType type, int progress)
{
    KeyValueStore::SetInt(Format(KEY_FMT_PROGRESS, AchievementTypeName(type)), progress);
}

// A completed row with uid 9 comes before a claimed one with uid 2, as claimed and uncompleted
// rows rank alike. Rows whose ids are not numbers share uid 0, so they tie within their group.
int AchieveManager::SortAchievement(const AchievementInfo& a, const AchievementInfo& b)
{
    const bool aClaimable = a.IsCompleted == AchievementState::Completed;
    const bool bClaimable = b.IsCompleted == AchievementState::Completed;
    if (aClaimable != bClaimable)
    {
        return aClaimable ? -1 : 1;
    }
    if (a.uid == b.uid)
    {
        return 0;
    }
    // Compared rather than subtracted, since uid is unsigned and 2 - 5 would wrap to a huge
    // number.
    return a.uid < b.uid ? -1 : 1;
}

glm::vec4 AchieveManager::GetAchieveIconColor(int colorNum)
{
    // The float divisor matters: 180 / 255 in whole numbers would be 0 instead of about 0.71.
    auto rgb = [](int r, int g, int b) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    switch (colorNum)
    {
    case 1:
        return rgb(180, 255, 180);
    case 2:
        return rgb(182, 208, 255);
    case 3:
        return rgb(211, 187, 255);
    case 4:
        return rgb(255, 173, 112);
    default:
        return glm::vec4(1.0f);
    }
}
