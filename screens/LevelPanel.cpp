/*
 * Runs the level list: it builds pages and dots on the first opening, keeps title, star total,
 * pictures and arrows in step with the pager, and decides what a tapped level does. InitLevelItem
 * gives the grid its page count, and UpdateChildrenCallback fills the cells the grid shows. Page
 * changes and level taps arrive through static events, connected only while the panel is enabled.
 * UpdateConstellationValue is the shared path for showing a constellation, whether after a drag,
 * an arrow or the first build.
 */
#include "screens/LevelPanel.h"

#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridRecycler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/AppConst.h"
#include "framework/CommonFunc.h"
#include "framework/LanguageManager.h"
#include "framework/LocalisedText.h"
#include "framework/ResourceManager.h"
#include "framework/UIPanelManager.h"
#include "presentation/C3CameraControl.h"
#include "screens/LevelDrag.h"
#include "screens/LevelItem.h"

#include <algorithm>

namespace
{
constexpr int kTextClearLevelFirst = 2;
constexpr int kTextConstellationLocked = 150;

// A null row gives an empty name, so the locked message can be built even when no earlier
// constellation is found. Languages other than Chinese use the English name.
std::string ConstellationName(const ConstellationValue* row)
{
    if (row == nullptr)
    {
        return "";
    }
    return AppConst::CurLanguage() == DeviceLanguage::Chinese ? row->name_CN : row->name_EN;
}

void ShowSprite(engine::Image* image, const std::string& name)
{
    if (image == nullptr)
    {
        return;
    }
    // If no sprite is found, the image keeps the picture it had. The native size is taken after
    // the sprite is set, because it depends on that sprite.
    if (std::shared_ptr<engine::Sprite> sprite = ResourceManager::instance().LoadSprite(name))
    {
        image->SetSprite(sprite);
        image->SetNativeSize();
    }
}
} // namespace

void LevelPanel::OnStart()
{
    if (engine::GridRecycler* grid = infinityGridLayoutGroup.Get())
    {
        grid->onShowItem = [this](engine::SceneObject* cell, int index) { UpdateChildrenCallback(index, cell); };
    }
}

void LevelPanel::OnEnable()
{
    subscriptions_.push_back(LevelItem::eventChooseLevel.Connect(
        [this](bool isunlock, int lvidx) { LevelItem_eventChooseLevel(isunlock, lvidx); }));
    subscriptions_.push_back(LevelDrag::OnDragEnd.Connect([this] { LevelDrag_OnDragEnd(); }));
    subscriptions_.push_back(LevelDrag::OnMoveEnd.Connect([this] { LevelDrag_OnMoveEnd(); }));
}

void LevelPanel::OnDisable()
{
    // The events are static and their handlers capture this, so the connections must not stay in
    // place while the panel is disabled.
    subscriptions_.clear();
}

void LevelPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // The empty optional marks a panel not built yet, so the pages and dots are made once and kept
    // for later openings.
    if (!allGroupItem)
    {
        InitLevelItem();
    }
    // Stars won since the last opening may have opened a constellation, so the locks are read
    // again each time.
    UpdatePointState_Unlock();
    if (LevelDrag* drag = leveldarg.Get())
    {
        drag->SetPage(PlayerData::instance().GetLastConstellationidx());
    }
}

void LevelPanel::ClosePanel()
{
    BasePanel::ClosePanel();
}

void LevelPanel::InitLevelItem()
{
    // Set before the grid gets its count, because UpdateChildrenCallback collects pages only once
    // this list exists.
    allGroupItem.emplace();
    groupCount = ConfigControl::instance().ConstellationConf().GetCount();
    if (engine::GridRecycler* grid = infinityGridLayoutGroup.Get())
    {
        // OnStart sets the same callback. Setting it here too covers an opening that comes before
        // OnStart, as SetCount needs it to fill cells.
        if (!grid->onShowItem)
        {
            grid->onShowItem = [this](engine::SceneObject* cell, int index) { UpdateChildrenCallback(index, cell); };
        }
        grid->SetCount(groupCount);
    }
    if (LevelDrag* drag = leveldarg.Get())
    {
        drag->IniValue(groupCount);
    }
    IniPointItem(groupCount);
}

void LevelPanel::IniPointItem(int count)
{
    engine::SceneObject* templ = obj_pointItem.Get();
    if (templ != nullptr)
    {
        engine::Transform* parent = templ->GetTransform().Parent();
        // Counts the dots already made, so a repeated call adds only those still lacking. The
        // template itself is never put in the list.
        while (static_cast<int>(points.size()) < count)
        {
            engine::SceneObject* clone = CommonFunc::CreateObject(parent, templ);
            LevelPointItem* point = clone != nullptr ? clone->GetComponent<LevelPointItem>() : nullptr;
            if (point == nullptr)
            {
                break;
            }
            clone->SetActive(true);
            points.emplace_back(point);
        }
        // The dots stand in one centred row.
        const float first = -0.5f * pointSpacing * static_cast<float>(points.size() - 1);
        // With 5 dots at a spacing of 36 the first stands at -72 and the rest at -36, 0, 36 and
        // 72. Only x is set; y stays as the template has it.
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            if (auto* rect = points[i].Get()->GetObject()->GetComponent<engine::RectTransform>())
            {
                rect->SetAnchoredPosition({first + pointSpacing * static_cast<float>(i), rect->AnchoredPosition().y});
            }
        }
    }
    // Gives the texts and pictures a first content; OnOpenPanel then sends the pager to the last
    // constellation used.
    UpdateConstellationValue(0);
}

void LevelPanel::UpdateChildrenCallback(int index, engine::SceneObject* cell)
{
    LevelGroupItem* page = cell != nullptr ? cell->GetComponent<LevelGroupItem>() : nullptr;
    if (page == nullptr)
    {
        return;
    }
    page->SetValue(index);
    // The grid can hand over the same cell again with another index, so a page already in the list
    // is not added twice.
    if (allGroupItem && std::none_of(allGroupItem->begin(), allGroupItem->end(),
                                     [page](const engine::Handle<LevelGroupItem>& h) { return h.Get() == page; }))
    {
        allGroupItem->emplace_back(page);
    }
}

int LevelPanel::CurPage() const
{
    const LevelDrag* drag = leveldarg.Get();
    return drag != nullptr ? drag->GetCurPage() : 0;
}

// Runs at the end of the drag and again at the end of the snap, so the display follows the pager's
// page at both moments.
void LevelPanel::LevelDrag_OnDragEnd()
{
    const int cur = CurPage();
    UpdateBtnState(cur);
    UpdateConstellationValue(cur);
}

void LevelPanel::LevelDrag_OnMoveEnd()
{
    LevelDrag_OnDragEnd();
}

// Pages count from 0: with a groupCount of 12, left is off on page 0 and right is off on page 11.
void LevelPanel::UpdateBtnState(int curidx)
{
    if (engine::Button* left = btn_left.Get())
    {
        left->SetInteractable(curidx > 0);
    }
    if (engine::Button* right = btn_right.Get())
    {
        right->SetInteractable(curidx < groupCount - 1);
    }
}

void LevelPanel::OnClickedLeft()
{
    const int cur = CurPage();
    if (cur <= 0)
    {
        UpdateBtnState(cur);
        return;
    }
    if (LevelDrag* drag = leveldarg.Get())
    {
        drag->SetPage(cur - 1);
    }
    // Shows the target page at once instead of waiting for the glide to end. It uses cur as read
    // before SetPage, so the result does not depend on what the pager reports in between.
    UpdateConstellationValue(cur - 1);
}

void LevelPanel::OnClickedRight()
{
    const int cur = CurPage();
    if (cur >= groupCount - 1)
    {
        UpdateBtnState(cur);
        return;
    }
    if (LevelDrag* drag = leveldarg.Get())
    {
        drag->SetPage(cur + 1);
    }
    UpdateConstellationValue(cur + 1);
}

void LevelPanel::OnClickedReturn()
{
    HandOverTo(PanelName::HomePanel);
}

// An index without a table row changes nothing, so the previous constellation stays on show.
void LevelPanel::UpdateConstellationValue(int curidx)
{
    const ConstellationValue* con = ConfigControl::instance().ConstellationConf().GetValueByIdx(curidx);
    if (con == nullptr)
    {
        return;
    }
    if (LocalisedText* name = text_Constellation_Name.Get())
    {
        name->SetText(ConstellationName(con));
    }
    // Each level counts for 3 stars, so a constellation of 12 levels shows its total out of 36.
    if (LocalisedText* stars = text_starNum.Get())
    {
        stars->SetText(engine::Format("{0}/{1}", PlayerData::instance().GetAllStarNum(con->id),
                                      3 * static_cast<int>(con->LevelIDs().size())));
    }
    ShowSprite(img_Constellation_BG.Get(), "TT_" + con->icon);
    ShowSprite(img_Constellation_Star.Get(), con->icon);
    UpdatePointState_Unlock();
    UpdatePointState_CurChoose(curidx);

    // Star models are made on first need and kept by icon name. An entry whose model is gone
    // counts as missing and is made again.
    if (!dic_star.contains(con->icon) || dic_star[con->icon].IsNull())
    {
        const std::string name = "star_" + con->icon;
        engine::Image* star = img_Constellation_Star.Get();
        engine::Transform* parent = star != nullptr ? star->GetObject()->GetTransform().Parent() : nullptr;
        if (parent != nullptr && engine::Templates::Exists(name))
        {
            if (engine::SceneObject* model = engine::Templates::Instantiate(name, &parent->GetObject()))
            {
                dic_star[con->icon] = model->Ref();
            }
        }
        else
        {
            // Drops a dead entry when no model can be made, so the map does not keep a reference
            // to nothing.
            dic_star.erase(con->icon);
        }
    }
    // Models share one place beside the star image, so the ones for other icons are switched off.
    for (auto& [icon, ref] : dic_star)
    {
        if (engine::SceneObject* model = ref.Get())
        {
            model->SetActive(icon == con->icon);
        }
    }
}

void LevelPanel::UpdatePointState_Unlock()
{
    PlayerData& save = PlayerData::instance();
    const ConstellationConfig& table = ConfigControl::instance().ConstellationConf();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const ConstellationValue* con = table.GetValueByIdx(static_cast<int>(i));
        if (LevelPointItem* point = points[i].Get())
        {
            // Dot i stands for constellation i; a dot without a table row shows as locked.
            point->SetIsUnlock(con != nullptr && save.ConstellationIsOpen(con->id));
        }
    }
}

void LevelPanel::UpdatePointState_CurChoose(int curidx)
{
    // Without dots the upper bound below would be -1, and std::clamp needs a lower bound no
    // greater than the upper one.
    if (points.empty())
    {
        return;
    }
    // An index past the ends marks the nearest dot: with 5 dots, index 7 marks dot 4.
    const int chosen = std::clamp(curidx, 0, static_cast<int>(points.size()) - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (LevelPointItem* point = points[i].Get())
        {
            point->SetIsChoose(static_cast<int>(i) == chosen);
        }
    }
}

void LevelPanel::LevelItem_eventChooseLevel(bool isunlock, int lvidx)
{
    // While the pages glide, the page on screen is not yet the one the pager aims at: a tap then is
    // not taken, so it can never start a level of the other constellation.
    if (const LevelDrag* drag = leveldarg.Get(); drag != nullptr && !drag->stopmove)
    {
        return;
    }
    const int idx = CurPage();
    const ConstellationValue* con = ConfigControl::instance().ConstellationConf().GetValueByIdx(idx);
    if (con == nullptr)
    {
        return;
    }
    PlayerData& save = PlayerData::instance();
    UIPanelManager& panels = UIPanelManager::instance();
    // The gate is checked anew: the flag the button carries may be older than the stars.
    if (isunlock && save.ConstellationIsOpen(con->id))
    {
        const int count = static_cast<int>(con->LevelIDs().size());
        int max = save.GetCurLevelID(con->id);
        // The saved position can reach the level count: with 12 levels, 12 becomes 11. This keeps
        // each accepted lvidx inside LevelIDs; an empty constellation gives -1 and accepts none.
        if (max >= count)
        {
            max = count - 1;
        }
        if (lvidx >= 0 && lvidx <= max)
        {
            save.SetLastLevel(idx, lvidx);
            C3CameraControl::instance().MoveToGame(con->LevelIDs()[static_cast<std::size_t>(lvidx)]);
            panels.ClosePanel(PanelName::HomePanel, {});
            panels.ClosePanel(PanelName::LevelPanel, {});
        }
        else
        {
            // max is 0-based and the buttons count from 1, so with max at 3 the message names
            // level 4, the furthest one open.
            panels.OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextFormat(kTextClearLevelFirst, max + 1)});
        }
        return;
    }
    // Reached when the button or the save says the constellation is locked. The text names the
    // constellation returned by GetLastConstellation and the unlockNum of this one.
    const std::string text = LanguageManager::instance().GetTextFormat(
        kTextConstellationLocked, ConstellationName(save.GetLastConstellation(con->id)), con->unlockNum);
    panels.OpenPanel(PanelName::Alert, {text});
}

void RegisterLevelPanel()
{
    using L = LevelPanel;
    engine::TypeRegistry::Register<LevelPanel>("LevelPanel")
        .Base<BasePanel>()
        .Field("trans_itemparent", &L::trans_itemparent)
        .Field("obj_GroupItem", &L::obj_GroupItem)
        .Field("infinityGridLayoutGroup", &L::infinityGridLayoutGroup)
        .Field("leveldarg", &L::leveldarg)
        .Field("btn_left", &L::btn_left)
        .Field("btn_right", &L::btn_right)
        .Field("text_Constellation_Name", &L::text_Constellation_Name)
        .Field("img_Constellation_Star", &L::img_Constellation_Star)
        .Field("img_Constellation_BG", &L::img_Constellation_BG)
        .Field("text_starNum", &L::text_starNum)
        .Field("obj_pointItem", &L::obj_pointItem)
        .Field("pointSpacing", &L::pointSpacing)
        .Method("OnClickedLeft", &L::OnClickedLeft)
        .Method("OnClickedRight", &L::OnClickedRight)
        .Method("OnClickedReturn", &L::OnClickedReturn);
}
