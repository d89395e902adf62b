#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class GridRecycler;
class Image;
} // namespace engine
class LevelDrag;
class LevelGroupItem;
class LevelPointItem;
class LocalisedText;

// Level selection: one page per constellation with its name, star total, backdrop and turning star
// model, paged by drag or the arrows. A tap on an open level flies the camera into it; a locked
// level or constellation says what is missing.
class LevelPanel : public BasePanel
{
public:
    std::optional<std::vector<engine::Handle<LevelGroupItem>>> allGroupItem;
    int groupCount = 0;
    engine::ObjectRef trans_itemparent;
    engine::ObjectRef obj_GroupItem;
    engine::Handle<engine::GridRecycler> infinityGridLayoutGroup;
    engine::Handle<LevelDrag> leveldarg;
    engine::Handle<engine::Button> btn_left;
    engine::Handle<engine::Button> btn_right;
    engine::Handle<LocalisedText> text_Constellation_Name;
    engine::Handle<engine::Image> img_Constellation_Star;
    engine::Handle<engine::Image> img_Constellation_BG;
    engine::Handle<LocalisedText> text_starNum;
    std::map<std::string, engine::ObjectRef> dic_star;
    std::vector<engine::Handle<LevelPointItem>> points;
    engine::ObjectRef obj_pointItem;
    // Distance between neighbouring page dots.
    float pointSpacing = 36.0f;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& obj) override;
    void ClosePanel() override;

    void UpdateChildrenCallback(int index, engine::SceneObject* cell);
    void LevelDrag_OnDragEnd();
    void LevelDrag_OnMoveEnd();
    void UpdateBtnState(int curidx);
    void UpdateConstellationValue(int curidx);
    void UpdatePointState_Unlock();
    void UpdatePointState_CurChoose(int curidx);
    void LevelItem_eventChooseLevel(bool isunlock, int lvidx);

    // Buttons.
    void OnClickedLeft();
    void OnClickedRight();
    void OnClickedReturn();

private:
    void InitLevelItem();
    void IniPointItem(int count);
    int CurPage() const;

    std::vector<engine::Connection> subscriptions_;
};

void RegisterLevelPanel();
