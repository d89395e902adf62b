#pragma once

#include "data/AchStatistic.h"
#include "data/AchievementInfo.h"
#include "data/AchievementState.h"
#include "data/AchievementType.h"
#include "engine/core/Event.h"
#include "framework/SingleInstance.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec4.hpp>

// Turns game events into achievement progress, completes rows, pays their gold when claimed and
// keeps progress and states in the preference store.
class AchieveManager : public SingleInstance<AchieveManager>
{
public:
    // The arguments of a report: whole numbers, or a row id text for PassConstellation.
    using Args = std::vector<std::variant<int, std::string>>;
    using InfoList = std::vector<std::shared_ptr<AchievementInfo>>;

    static constexpr const char* KEY_FMT_STATE = "AchievementState_{0}";
    static constexpr const char* KEY_FMT_PROGRESS = "AchievementProgress_{0}";

    static inline engine::Event<const AchievementValue&> eventShowCompleted;
    static inline engine::Event<> eventUpdateAchievenProgress;

    AchieveManager() = default;

    // Rows completed, claimed or not: the stored ones in table order, then this run's in order.
    InfoList CompletedList;
    // Rows not completed, in table order.
    InfoList UncompletedList;
    // Rows completed by the last completion pass.
    InfoList CurFightShowList;
    // Every row, in table order.
    InfoList AchieveList;

    void Initialize();
    void Uninitialize();

    // Reports a game event, then completes whatever it made reachable.
    void TriggerEnter(AchievementType trigger, const Args& param = {});

    // Claims a completed row: pays its gold (delayed on the counter) and marks it claimed. A row
    // that is not waiting for its claim is left alone.
    void GetAchieveReward(AchievementInfo& info, const std::function<void()>& action);

    // Whether the row with that id is completed, claimed or not.
    bool GetAchievementState(const std::string& aId) const;
    int CanGetRewardCount() const { return _achieveRewardCount + _achieveProgressRewardCount; }
    int CompletedCount() const { return static_cast<int>(CompletedList.size()); }
    int TotalAchieveCount();

    int GetAchieveProgress(int type) const;
    AchStatistic& GetOrAddAchStatistic(int type);
    int GetProgressByAchievementType(int type);
    int AddAchieveProgress(int type, int factor);
    void SetAchieveProgress(int type, int progress);
    void SetAchieveComplete(const std::string& id);
    void UpdateCurFightChangeList(int type, const std::shared_ptr<AchStatistic>& statistic);
    void AchieveComplete(int index);
    // The completion pass.
    void GetCurFightChangeList();
    void RefreshAchievementState();
    void ShowCompletedTip(const AchievementValue& row);
    void TestCompletedTip(const AchievementValue& row);
    void ChangeCanGetRewardCount(int achieveRewardDelta, int achievePorgressRewardDelta);
    void SaveDatas();

    static AchievementState LoadAchievementState(const std::string& id);
    static void SaveAchievementState(const std::string& id, AchievementState state);
    static int LoadAchievementProgress(AchievementType type);
    static void SaveAchievementProgress(AchievementType type, int progress);

    // Claimable rows first, then by uid; negative when a comes first.
    static int SortAchievement(const AchievementInfo& a, const AchievementInfo& b);
    // The tint of an achievement icon by its colour number (RGBA, 0 to 1).
    static glm::vec4 GetAchieveIconColor(int colorNum);

    // The types whose progress changed since Initialize.
    const std::map<int, std::shared_ptr<AchStatistic>>& CurFightChangeDic() const { return _curFightChangeDic; }

private:
    std::shared_ptr<AchStatistic> FindStatistic(int type) const;
    void Complete(const std::shared_ptr<AchievementInfo>& info);
    // Completes every uncompleted row whose type changed and reached its target; true when one did.
    void CompleteReached(bool onlyChanged);
    // The rule that completes the last row when it is the all-finished one.
    void FinishAllFinished();

    std::vector<std::shared_ptr<AchStatistic>> _achStatisticList;
    std::map<int, std::shared_ptr<AchStatistic>> _curFightChangeDic;
    int _achieveRewardCount = 0;
    int _achieveProgressRewardCount = 0;
    int _totalAchieveCount = 0;
};
