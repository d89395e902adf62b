/*
 * Runs a paged shop in which gold buys a random locked skin of the current page or the effect of
 * an owned skin, and a video ad earns gold. Opening sets up one page per shop row; ChooseGroup
 * then selects a page, and UpdateShowChooseSkin previews a skin. Cell taps, gold changes, finished
 * ads and achievement progress arrive as events and end in the same Update methods, which read
 * PlayerData and the config tables afresh. A draw is settled in PlayerData before its animation
 * starts, and buy_ing blocks a second draw meanwhile. The last choice is static, so it outlasts a
 * single opening.
 */
#include "screens/SkinPanel.h"

#include "data/AchieveManager.h"
#include "data/BulletShopConfig.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridRecycler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/AppConst.h"
#include "framework/CommonFunc.h"
#include "framework/DragOnePage.h"
#include "framework/LanguageManager.h"
#include "framework/LocalisedText.h"
#include "framework/Scheduler.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/PointItem.h"
#include "screens/GameGoldPanel.h"
#include "screens/SkinCameraController.h"
#include "screens/SkinItems.h"

#include <cmath>

namespace
{
// Ids of localised texts. LanguageManager::GetText takes them as strings, hence the std::to_string
// at each use.
constexpr int kTextNoFreeGold = 63;
constexpr int kTextGetMoreGold = 148;
// Highlight steps before a draw settles; at 0.1 seconds each, 9 steps take about 0.9 seconds.
constexpr int kFlashes = 9;

// Picks between the two text columns of the config tables; a language other than Chinese gets the
// English one.
bool IsChinese()
{
    return AppConst::CurLanguage() == DeviceLanguage::Chinese;
}

// Takes the result of Handle::Get directly, so a widget that is not set is skipped without a check
// at the call.
void SetShown(engine::Component* component, bool state)
{
    if (component != nullptr)
    {
        component->GetObject()->SetActive(state);
    }
}

// ActiveSelf reads the object's own flag, so a button under a hidden parent still counts as shown.
// The two buy-button updates use this to leave a hidden button alone.
bool Shown(const engine::Component* component)
{
    return component != nullptr && component->GetObject()->ActiveSelf();
}

void SetText(LocalisedText* text, const std::string& value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

// Looks up by position in the table, not by the row's id; page numbers are these positions.
// Callers check for null before they read a price.
const BulletShopValue* ShopRow(int idx)
{
    return ConfigControl::instance().BulletShopConf().GetValueByIdx(idx);
}
} // namespace

// Keeps the flag and the lock object in step. Writing _buying_lock alone would leave obj_lock in
// the wrong state.
void SkinPanel::buy_ing(bool value)
{
    _buying_lock = value;
    SetActive(obj_lock, value);
}

// Connects grid and pager to this panel. InitGroupItem does the same for callbacks that are still
// empty, so the first opening may come before or after OnStart.
void SkinPanel::OnStart()
{
    if (engine::GridRecycler* grid = infinityGridLayoutGroup.Get())
    {
        grid->onShowItem = [this](engine::SceneObject* cell, int index) { UpdateChildrenCallback(index, cell); };
    }
    if (DragOnePage* pager = drageOnePage.Get())
    {
        pager->onDrageEndCallbackDelegata = [this] { UpdateOnePageEnd(); };
        pager->onMoveEndCallbackDelegata = [this] { UpdateOnePageEnd(); };
    }
    if (engine::RawImage* image = skinImg.Get())
    {
        image->SetTexture(SkinCameraController::instance().SkinTexture());
    }
}

// Each enabling adds a full set of connections, which OnDisable drops again. If they stayed, a
// second enabling would make each event run its handler twice.
void SkinPanel::OnEnable()
{
    subscriptions_.push_back(PlayerData::eventUpdateSkinSpend.Connect([] {}));
    subscriptions_.push_back(SkinBulletItem::eventChooseSkin.Connect(
        [this](int idx, const BulletSkinValue& skin) { SkinBulletItem_eventChooseSkin(idx, skin); }));
    subscriptions_.push_back(GameADManager::eventAwardVideoCallBack.Connect(
        [this](const std::string& name) { GameADManager_eventAwardVideoCallBack(name); }));
    subscriptions_.push_back(AchieveManager::eventUpdateAchievenProgress.Connect([this] { UpdateAchievenProgress(); }));
    subscriptions_.push_back(PlayerData::eventUpdateShopAdCount.Connect([this] { UpdateAdBtnState(); }));
    // Gold can change while the shop is open, for instance through the ad reward, and both prices
    // must then be compared anew.
    subscriptions_.push_back(PlayerData::eventUpdateGold.Connect([this](int, bool) {
        UpdateBtnBuyEffectState();
        UpdateBtnBuyState();
    }));
}

void SkinPanel::OnDisable()
{
    subscriptions_.clear();
}

// Resets what an earlier opening left running, puts the calling screen out of sight, then selects
// a skin. Argument 0 names the caller to bring back, argument 1 is an optional skin id to jump to.
void SkinPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // Stopped first so that two copies of the routine cannot both advance time_animator and double
    // its speed.
    StopRoutine("AnimatorProgress");
    StartRoutine(AnimatorProgress(), "AnimatorProgress");
    // A draw cut short by closing leaves nothing behind: its gold and skin were settled before it began.
    StopRoutine("BuyAnimator");
    buy_ing(false);
    UpdateAdBtnState();

    // An opening without a caller (a template button) hides nothing and reopens nothing.
    lastPanelName = TryArg<PanelName>(obj, 0).value_or(PanelName::None);
    UIPanelManager& panels = UIPanelManager::instance();
    // This screen stays open and is only scaled to zero, while other callers are closed and later
    // opened again. OnClosePanel has to make the same distinction, or a scaled screen would stay
    // invisible.
    if (lastPanelName == PanelName::NewGamePanel)
    {
        if (BasePanel* game = panels.GetPanel(PanelName::NewGamePanel))
        {
            game->GetObject()->GetTransform().SetLocalScale(glm::vec3(0.0f));
        }
    }
    else if (lastPanelName != PanelName::None && lastPanelName != PanelName::SkinPanel)
    {
        panels.ClosePanel(lastPanelName, {});
    }
    SkinCameraController::instance().ShowSkin();
    if (!allGroupItem)
    {
        InitGroupItem();
    }
    if (std::optional<int> skinid = TryArg<int>(obj, 1))
    {
        ChooseGroup(*skinid);
    }
    else if (lastChooseIdx < 0 || !lastChooseSkin)
    {
        // Taps set lastChooseIdx, ChooseGroup does not. Until a cell has been chosen, an opening
        // without a skin id therefore returns to the equipped skin.
        ChooseGroup(PlayerData::instance().GetSkinBullet());
    }
}

void SkinPanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    UIPanelManager& panels = UIPanelManager::instance();
    if (lastPanelName == PanelName::NewGamePanel)
    {
        if (BasePanel* game = panels.GetPanel(PanelName::NewGamePanel))
        {
            game->GetObject()->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
    }
    else if (lastPanelName != PanelName::None && lastPanelName != PanelName::SkinPanel)
    {
        panels.OpenPanel(lastPanelName, {});
    }
    SkinCameraController::instance().CloseSkin();
}

void SkinPanel::OnClickedClose()
{
    ClosePanel();
}

void SkinPanel::InitGroupItem()
{
    groupCount = ConfigControl::instance().BulletShopConf().GetCount();
    // Must have its size before SetCount, because UpdateChildrenCallback drops cells whose index
    // has no slot.
    allGroupItem.emplace(static_cast<std::size_t>(std::max(groupCount, 0)));
    if (engine::GridRecycler* grid = infinityGridLayoutGroup.Get())
    {
        if (!grid->onShowItem)
        {
            grid->onShowItem = [this](engine::SceneObject* cell, int index) { UpdateChildrenCallback(index, cell); };
        }
        grid->SetCount(groupCount);
    }
    if (DragOnePage* pager = drageOnePage.Get())
    {
        pager->IniValue(groupCount);
        if (!pager->onMoveEndCallbackDelegata)
        {
            pager->onDrageEndCallbackDelegata = [this] { UpdateOnePageEnd(); };
            pager->onMoveEndCallbackDelegata = [this] { UpdateOnePageEnd(); };
        }
    }
    IniPointItem(groupCount);
    UpdateSkinGroupValue(0);
}

// Creates only the missing dots, so another call with the same count adds none. A clone without a
// PointItem ends the loop, which may leave fewer dots than pages.
void SkinPanel::IniPointItem(int count)
{
    engine::SceneObject* templ = obj_pointItem.Get();
    if (templ == nullptr)
    {
        return;
    }
    engine::Transform* parent = templ->GetTransform().Parent();
    while (static_cast<int>(points.size()) < count)
    {
        engine::SceneObject* clone = CommonFunc::CreateObject(parent, templ);
        PointItem* point = clone != nullptr ? clone->GetComponent<PointItem>() : nullptr;
        if (point == nullptr)
        {
            break;
        }
        clone->SetActive(true);
        point->SetIsUnlock(true);
        points.emplace_back(point);
    }
    // Centres the row on x = 0: with 4 dots and a spacing of 36, first is -0.5 * 36 * 3 = -54,
    // which places them at -54, -18, 18 and 54.
    const float first = -0.5f * pointSpacing * static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (auto* rect = points[i].Get()->GetObject()->GetComponent<engine::RectTransform>())
        {
            rect->SetAnchoredPosition({first + pointSpacing * static_cast<float>(i), rect->AnchoredPosition().y});
        }
    }
}

// The grid calls this when a cell comes to show a page. Cells are reused, so an older slot may
// still point to the same cell; PageAt notices this by comparing GroupIdx.
void SkinPanel::UpdateChildrenCallback(int index, engine::SceneObject* cell)
{
    SkinGroupItem* page = cell != nullptr ? cell->GetComponent<SkinGroupItem>() : nullptr;
    if (page == nullptr || !allGroupItem || index < 0 || index >= static_cast<int>(allGroupItem->size()))
    {
        return;
    }
    (*allGroupItem)[static_cast<std::size_t>(index)] = engine::Handle<SkinGroupItem>(page);
    page->SetValue(index);
}

int SkinPanel::CurPage() const
{
    const DragOnePage* pager = drageOnePage.Get();
    return pager != nullptr ? pager->GetCurPage() : 0;
}

// Null means that no cell shows this page at the moment, so callers have to check the result.
SkinGroupItem* SkinPanel::PageAt(int idx) const
{
    if (!allGroupItem || idx < 0 || idx >= static_cast<int>(allGroupItem->size()))
    {
        return nullptr;
    }
    SkinGroupItem* page = (*allGroupItem)[static_cast<std::size_t>(idx)].Get();
    // A recycled cell may show another page by now.
    return page != nullptr && page->GroupIdx() == idx ? page : nullptr;
}

// Runs after a drag and after a page move alike, and brings arrows, texts and dots in line with
// the page where the pager stopped.
void SkinPanel::UpdateOnePageEnd()
{
    // The draw keeps its lock until it ends: a page change must not free the shop under it.
    if (!Drawing())
    {
        buy_ing(false);
    }
    const int cur = CurPage();
    UpdateBtnState(cur);
    UpdateSkinGroupValue(cur);
}

// Switches the arrows off at the ends: with a groupCount of 4, left is off on page 0 and right is
// off on page 3.
void SkinPanel::UpdateBtnState(int cur)
{
    if (engine::Button* left = btn_left.Get())
    {
        left->SetInteractable(cur > 0);
    }
    if (engine::Button* right = btn_right.Get())
    {
        right->SetInteractable(cur < groupCount - 1);
    }
}

void SkinPanel::OnClickedLeft()
{
    const int cur = CurPage();
    if (cur <= 0)
    {
        UpdateBtnState(cur);
        return;
    }
    // The handle needs no check here: without a pager CurPage gives 0, and that case has already
    // returned.
    drageOnePage.Get()->SetPage(cur - 1);
    UpdateSkinGroupValue(cur - 1);
}

void SkinPanel::OnClickedRight()
{
    const int cur = CurPage();
    if (cur >= groupCount - 1)
    {
        UpdateBtnState(cur);
        return;
    }
    drageOnePage.Get()->SetPage(cur + 1);
    UpdateSkinGroupValue(cur + 1);
}

// Refreshes page cur. Title, price, buttons and dots belong to the visible page and change only if
// cur is the pager's current page; the choice marks are updated in either case, provided a cell
// shows the page.
void SkinPanel::UpdateSkinGroupValue(int cur)
{
    const BulletShopValue* row = ShopRow(cur);
    if (row == nullptr)
    {
        return;
    }
    const bool current = cur == CurPage();
    if (current)
    {
        // A row without a price cannot be bought, so the description takes the place of both
        // buttons.
        if (row->price <= 0)
        {
            SetShown(btn_ad.Get(), false);
            SetShown(btn_buy.Get(), false);
            SetShown(text_describe.Get(), true);
        }
        else
        {
            UpdateAdBtnState();
            SetShown(text_describe.Get(), false);
        }
        SetText(text_title.Get(), IsChinese() ? row->name_cn : row->name_en);
        SetText(text_SkinPrice.Get(), std::to_string(row->price));
        UpdateBtnBuyState();
    }
    if (SkinGroupItem* page = PageAt(cur))
    {
        // The remembered cell index is valid only together with its page; on another page it would
        // mark an unrelated skin.
        if (cur == lastChooseGroup)
        {
            page->UpdateChoose(true, lastChooseIdx);
        }
        else
        {
            page->UpdateChoose(true);
        }
        if (current)
        {
            // GetUnlockSkin returns the cells that are still locked, so the button disappears once
            // the page is sold out. UpdateBtnBuyState ignores a hidden button and is therefore
            // called again after this line.
            SetShown(btn_buy.Get(), row->price > 0 && !page->GetUnlockSkin().empty());
            UpdateBtnBuyState();
        }
    }
    if (current && !points.empty())
    {
        // Clamped because there can be fewer dots than pages; the last dot then stands for the
        // rest.
        const int chosen = std::clamp(cur, 0, static_cast<int>(points.size()) - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            if (PointItem* point = points[i].Get())
            {
                point->SetIsChoose(static_cast<int>(i) == chosen);
            }
        }
    }
}

// Gets from a skin id to its page through the skin's type, which matches the id of a shop row. An
// unknown skin falls back to the equipped one, and a type without a row to page 0.
void SkinPanel::ChooseGroup(int skinid)
{
    const BulletSkinValue* skin = ConfigControl::instance().BulletSkinConf().GetValueById(skinid);
    if (skin == nullptr)
    {
        engine::Log::Warning(engine::Format("SkinPanel: ball skin {0} is not in the skin table; the equipped skin is shown", skinid));
        skin = ConfigControl::instance().BulletSkinConf().GetValueById(PlayerData::instance().GetSkinBullet());
    }
    if (skin == nullptr)
    {
        engine::Log::Error("皮肤信息为空");
        return;
    }
    const auto& pages = ConfigControl::instance().BulletShopConf().GetAllValue();
    int page = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        if (pages[i].id == skin->type)
        {
            page = static_cast<int>(i);
            break;
        }
    }
    if (DragOnePage* pager = drageOnePage.Get())
    {
        pager->SetPage(page);
    }
    UpdateSkinGroupValue(page);
    UpdateShowChooseSkin(skin);
}

// Previews a skin and, if it is owned, equips it as well. A path that ends here, including a jump
// by skin id from another screen, can thus change the equipped skin.
void SkinPanel::UpdateShowChooseSkin(const BulletSkinValue* skin)
{
    if (skin == nullptr)
    {
        engine::Log::Error("皮肤信息为空");
        return;
    }
    // Stored before the button update below, which reads the effect price from lastChooseSkin.
    lastChooseSkin = *skin;
    PlayerData& save = PlayerData::instance();
    const BulletState state = save.SkinIsUnlock_Bullet(skin->id);
    // The flag is false in just one case, an owned skin without its effect; a locked skin is
    // previewed with true.
    SkinCameraController::instance().ShowOneSkinShop(skin->id, !state.isUnlock_Skin || state.isUnlock_Effect);
    SetShown(btn_buyeffect.Get(), state.isUnlock_Skin && !state.isUnlock_Effect && skin->effect_price > 0);
    UpdateBtnBuyEffectState();
    SetText(text_EffectPrice.Get(), skin->effect_price > 0 ? std::to_string(skin->effect_price) : "");
    const std::string& desc = IsChinese() ? skin->Desc_CN : skin->Desc_EN;
    // A table value of "0" stands for no description.
    SetText(text_describe.Get(), desc == "0" ? "" : desc);
    if (engine::RawImage* image = skinImg.Get())
    {
        // White leaves the preview as rendered, black reduces a locked skin to a dark shape.
        image->SetColor(state.isUnlock_Skin ? engine::Colour{1, 1, 1, 1} : engine::Colour{0, 0, 0, 1});
    }
    if (state.isUnlock_Skin)
    {
        save.SetSkinBullet(skin->id);
    }
}

// Starts the pulse at the shared phase time_animator, so buttons that become affordable at
// different moments still pulse together. Inactive animators and missing states are skipped.
void SkinPanel::PlayPulse(engine::Animator* animator, bool affordable)
{
    if (animator == nullptr || !animator->GetObject()->ActiveInHierarchy())
    {
        return;
    }
    const char* state = affordable ? "size" : "idle";
    if (animator->HasState(state))
    {
        animator->Play(state, affordable ? time_animator : 0.0f);
    }
}

// Does nothing while the button is hidden, so visibility has to be set first. The show event is
// sent on each refresh that finds enough gold, not once per opening.
void SkinPanel::UpdateBtnBuyState()
{
    engine::Button* buy = btn_buy.Get();
    const BulletShopValue* row = ShopRow(CurPage());
    if (!Shown(buy) || row == nullptr)
    {
        return;
    }
    const bool affordable = PlayerData::instance().GetPlayerGold() >= row->price;
    buy->SetInteractable(affordable);
    if (affordable)
    {
        InlandSdkTools::instance().CustomEvent("Game_SkinShop_Buy_Show");
    }
    PlayPulse(ani_buy.Get(), affordable);
}

void SkinPanel::UpdateBtnBuyEffectState()
{
    engine::Button* buy = btn_buyeffect.Get();
    if (!Shown(buy) || !lastChooseSkin)
    {
        return;
    }
    const bool affordable = PlayerData::instance().GetPlayerGold() >= lastChooseSkin->effect_price;
    buy->SetInteractable(affordable);
    if (affordable)
    {
        InlandSdkTools::instance().CustomEvent("Game_SkinShop_BuyEffect_Show");
    }
    PlayPulse(ani_buyeffect.Get(), affordable);
}

// Remembers page and cell index together, from which UpdateSkinGroupValue restores the marks when
// the player comes back to the page.
void SkinPanel::SkinBulletItem_eventChooseSkin(int idx, const BulletSkinValue& skin)
{
    lastChooseGroup = CurPage();
    lastChooseIdx = idx;
    UpdateShowChooseSkin(&skin);
    if (SkinGroupItem* page = PageAt(lastChooseGroup))
    {
        page->UpdateChoose(true, idx);
    }
}

// Buys and equips in one step. On false the equipped skin stays, and BuyAnimator answers with the
// offer to get more gold.
bool SkinPanel::UnlockSkin(int skinid)
{
    if (!PlayerData::instance().BuySkin_Bullet(skinid))
    {
        return false;
    }
    PlayerData::instance().SetSkinBullet(skinid);
    return true;
}

void SkinPanel::BuyGold(UITips::TipsBtnType type)
{
    if (type == UITips::TipsBtnType::Sure)
    {
        UIPanelManager::instance().OpenPanel(PanelName::StorePanel, {});
    }
}

// Vibration counts as on until a 0 has been stored under the key.
void SkinPanel::StartVibrator(long time, int amplitude)
{
    if (engine::KeyValueStore::GetInt("key_vibrate", 1) == 0)
    {
        return;
    }
    CommonFunc::StartVibrator(time, amplitude);
}

void SkinPanel::OnClickedBuy()
{
    if (buy_ing())
    {
        return;
    }
    // Taken before the routine starts, because the routine gives the lock back at each of its
    // exits, including the early one for a page with nothing to sell.
    buy_ing(true);
    StartRoutine(BuyAnimator(), "BuyAnimator");
}

// Draws one of the page's locked skins. The winner is picked, bought and equipped before the first
// wait; the flashing afterwards is only for show and has no influence on the result.
engine::Routine SkinPanel::BuyAnimator()
{
    const int pageIdx = CurPage();
    SkinGroupItem* page = PageAt(pageIdx);
    std::vector<SkinBulletItem*> candidates = page != nullptr ? page->GetUnlockSkin() : std::vector<SkinBulletItem*>{};
    if (candidates.empty())
    {
        buy_ing(false);
        co_return;
    }
    // Range leaves out its upper bound, so win is a valid index. It also fits ids and the list
    // from cellsNow, which keep the order of candidates.
    const int win = engine::Random::Range(0, static_cast<int>(candidates.size()));
    // The draw works on skin ids from here on: cells may be rebound while it runs.
    std::vector<int> ids;
    for (SkinBulletItem* cell : candidates)
    {
        ids.push_back(cell->data.id);
    }
    const int wonId = ids[static_cast<std::size_t>(win)];
    if (!UnlockSkin(wonId))
    {
        buy_ing(false);
        UIPanelManager::instance().OpenTipPanel(UITips::TipsType::CancelSure,
                                                [this](UITips::TipsBtnType answer) { BuyGold(answer); },
                                                LanguageManager::GetText(std::to_string(kTextGetMoreGold)));
        co_return;
    }
    InlandSdkTools::instance().CustomEvent("Game_SkinShop_Buy");
    engine::Log::Info(engine::Format("Skin shop: drew skin {0} of {1} locked on page {2}", wonId, ids.size(), pageIdx + 1));
    // The page pointer still holds here, as nothing has been awaited since PageAt. After a wait
    // the cells have to come from cellsNow.
    page->ResetChoose();
    // Gives one entry per id, null for a skin without a cell, or an empty list when no cell shows
    // the page; hence the null and size checks further down.
    auto cellsNow = [this, pageIdx, &ids]() {
        std::vector<SkinBulletItem*> cells;
        if (SkinGroupItem* shown = PageAt(pageIdx))
        {
            for (int id : ids)
            {
                cells.push_back(shown->CellOf(id));
            }
        }
        return cells;
    };
    // With a single locked skin there is nothing to choose between, so the flashing is skipped.
    if (ids.size() > 1)
    {
        int previous = -1;
        for (int flash = 0; flash < kFlashes; ++flash)
        {
            int pick = engine::Random::Range(0, static_cast<int>(ids.size()));
            if (pick == previous)
            {
                // Moves a repeated pick to another skin so that the highlight visibly jumps. With
                // 3 ids and pick 1 the random part is 0 or 1, giving (1 + 1 + 0) % 3 = 2 or (1 + 1
                // + 1) % 3 = 0, but not 1 again.
                pick = (pick + 1 + engine::Random::Range(0, static_cast<int>(ids.size()) - 1)) % static_cast<int>(ids.size());
            }
            previous = pick;
            const std::vector<SkinBulletItem*> cells = cellsNow();
            for (std::size_t i = 0; i < cells.size(); ++i)
            {
                if (cells[i] != nullptr)
                {
                    cells[i]->UpdateRandom(static_cast<int>(i) == pick);
                }
            }
            StartVibrator(67, 137);
            co_await engine::WaitSeconds{0.1f};
        }
    }
    StartVibrator(67, 137);
    const std::vector<SkinBulletItem*> cells = cellsNow();
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (cells[i] != nullptr)
        {
            cells[i]->UpdateChoose(static_cast<int>(i) == win, true);
        }
    }
    SkinBulletItem* won = cells.size() > static_cast<std::size_t>(win) ? cells[static_cast<std::size_t>(win)] : nullptr;
    if (won != nullptr)
    {
        won->UpdateUnlock();
        // Takes the way of a player's tap, so preview, remembered choice and marks follow from the
        // same handler.
        won->OnClicked();
        if (const engine::SceneObject* effect = obj_EffectChoose.Get())
        {
            if (engine::SceneObject* copy = CommonFunc::CreateObject(&won->GetObject()->GetTransform(), effect))
            {
                copy->SetActive(true);
            }
        }
    }
    else
    {
        // The page went away meanwhile: the won skin is still shown (and it is already equipped).
        UpdateShowChooseSkin(ConfigControl::instance().BulletSkinConf().GetValueById(wonId));
    }
    // Asks for the current page again, as it may have changed during the draw. This also hides the
    // buy button if the last locked skin was just won.
    UpdateSkinGroupValue(CurPage());
    buy_ing(false);
}

void SkinPanel::OnClickedBuyEffect()
{
    if (!lastChooseSkin)
    {
        return;
    }
    if (PlayerData::instance().BuySkinEffect_Bullet(lastChooseSkin->id))
    {
        InlandSdkTools::instance().CustomEvent("Game_SkinShop_BuyEffect");
        // A copy, because UpdateShowChooseSkin assigns lastChooseSkin while it still reads from
        // its argument.
        const BulletSkinValue skin = *lastChooseSkin;
        UpdateShowChooseSkin(&skin);
        if (CurPage() == lastChooseGroup)
        {
            if (SkinGroupItem* page = PageAt(lastChooseGroup))
            {
                page->UpdateBulletState(lastChooseIdx);
            }
        }
        return;
    }
    UIPanelManager::instance().OpenTipPanel(UITips::TipsType::CancelSure,
                                            [this](UITips::TipsBtnType answer) { BuyGold(answer); },
                                            LanguageManager::GetText(std::to_string(kTextGetMoreGold)));
}

void SkinPanel::UpdateAdBtnState()
{
    GameADManager& ads = GameADManager::instance();
    PlayerData& save = PlayerData::instance();
    const bool show = ads.IncludeAD() && ads.IncentiveAd() && save.CanGetShopAdGift();
    SetShown(btn_ad.Get(), show);
    if (show)
    {
        UpdatePlayAdState();
        // Stopping first keeps a single countdown running, however often a page change or an event
        // leads here.
        StopRoutine("AwardADCountDown");
        StartRoutine(AwardADCountDown(), "AwardADCountDown");
        // The event is sent only if a tap could lead to a reward at once: the waiting time is
        // over, a video is at hand and a gift is left.
        if (ads.AwardShopADWaitTime() <= 0 && ads.HasAwardVideoAD("shop") && save.CanGetAdGift())
        {
            InlandSdkTools::instance().CustomEvent("Game_SkinShop_AD_Show");
        }
    }
    PlayPulse(ani_ad.Get(), show);
}

// Puts the remaining time in small type below the gold amount: 75 seconds give 75 / 60 = 1 and 75
// % 60 = 15, shown as 01:15. Without a wait only the amount is left.
void SkinPanel::UpdatePlayAdState()
{
    const int wait = GameADManager::instance().AwardShopADWaitTime();
    const int next = PlayerData::instance().GetCurCoinShopAdNum();
    SetText(text_AdPrice.Get(), wait > 0 ? engine::Format("{0}\n<size=14>{1:D2}:{2:D2}</size>", next, wait / 60, wait % 60)
                                         : std::to_string(next));
}

engine::Routine SkinPanel::AwardADCountDown()
{
    while (GameADManager::instance().AwardShopADWaitTime() > 0)
    {
        UpdatePlayAdState();
        co_await engine::WaitRealSeconds{1.0f};
    }
    // Removes the timer line, which the last pass of the loop still showed.
    UpdatePlayAdState();
}

engine::Routine SkinPanel::AnimatorProgress()
{
    time_animator = 0.0f;
    while (true)
    {
        time_animator += engine::Clock::DeltaTime();
        time_animator -= std::floor(time_animator);
        co_await engine::NextFrame{};
    }
}

// Only requests the video. The gold is credited in GameADManager_eventAwardVideoCallBack, which
// recognises this request by the same name "shop".
void SkinPanel::OnClickedAds()
{
    if (GameADManager::instance().AwardShopADWaitTime() > 0)
    {
        return;
    }
    InlandSdkTools::instance().CustomEvent("Game_AD_SkinShop");
    GameADManager::instance().PlayAwardVideo("shop");
}

void SkinPanel::GameADManager_eventAwardVideoCallBack(const std::string& name)
{
    if (name != "shop")
    {
        return;
    }
    InlandSdkTools::instance().CustomEvent("Game_AD_SkinShop_Finish");
    const int n = PlayerData::instance().GetShopAdGift();
    if (n <= 0)
    {
        UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::GetText(std::to_string(kTextNoFreeGold))});
    }
    else
    {
        PlayerData::instance().SetPlayerGold(n, true);
        engine::ObjectRef origin = btn_ad.Get() != nullptr ? btn_ad.Get()->GetObject()->Ref() : engine::ObjectRef();
        // Captures values and an object reference instead of this, so the flight does not depend
        // on the panel still existing. The three places are looked up when the callback runs and
        // may be null by then.
        Scheduler::Instance().AddFrame(1, false, Scheduler::OnScheduler([n, origin] {
            engine::SceneObject* from = origin.Get();
            engine::SceneObject* bar = GameGoldPanel::GoldBarTrans.Get();
            engine::SceneObject* icon = GameGoldPanel::GoldIconTrans.Get();
            CommonFunc::ShowFlyGold(n, from != nullptr ? &from->GetTransform() : nullptr,
                                    icon != nullptr ? &icon->GetTransform() : nullptr,
                                    bar != nullptr ? &bar->GetTransform() : nullptr, GameGoldPanel::GoldText.Get());
        }));
    }
    UpdateAdBtnState();
}

// Binds the visible page again so that newly earned skins appear. The chosen skin then passes
// through UpdateShowChooseSkin, which equips it if the progress has unlocked it, and the marks are
// set last, on the refreshed cells.
void SkinPanel::UpdateAchievenProgress()
{
    const int cur = CurPage();
    if (SkinGroupItem* page = PageAt(cur))
    {
        page->SetValue(cur);
    }
    if (lastChooseIdx >= 0 && lastChooseSkin)
    {
        const BulletSkinValue skin = *lastChooseSkin;
        UpdateShowChooseSkin(&skin);
        if (SkinGroupItem* page = PageAt(cur); page != nullptr && cur == lastChooseGroup)
        {
            page->UpdateChoose(true, lastChooseIdx);
        }
    }
}

// The strings are the names under which the registry knows the members; the compiler does not
// compare the two. Runtime state such as allGroupItem, points and the last choice is left out.
void RegisterSkinPanel()
{
    using S = SkinPanel;
    engine::TypeRegistry::Register<SkinPanel>("SkinPanel")
        .Base<BasePanel>()
        .Field("text_title", &S::text_title)
        .Field("text_describe", &S::text_describe)
        .Field("skinImg", &S::skinImg)
        .Field("btn_buyeffect", &S::btn_buyeffect)
        .Field("btn_ad", &S::btn_ad)
        .Field("btn_buy", &S::btn_buy)
        .Field("text_SkinPrice", &S::text_SkinPrice)
        .Field("text_AdPrice", &S::text_AdPrice)
        .Field("text_EffectPrice", &S::text_EffectPrice)
        .Field("obj_EffectChoose", &S::obj_EffectChoose)
        .Field("ani_buy", &S::ani_buy)
        .Field("ani_buyeffect", &S::ani_buyeffect)
        .Field("ani_ad", &S::ani_ad)
        .Field("infinityGridLayoutGroup", &S::infinityGridLayoutGroup)
        .Field("drageOnePage", &S::drageOnePage)
        .Field("obj_lock", &S::obj_lock)
        .Field("btn_left", &S::btn_left)
        .Field("btn_right", &S::btn_right)
        .Field("obj_pointItem", &S::obj_pointItem)
        .Field("pointSpacing", &S::pointSpacing)
        .Method("OnClickedBuy", &S::OnClickedBuy)
        .Method("OnClickedBuyEffect", &S::OnClickedBuyEffect)
        .Method("OnClickedAds", &S::OnClickedAds)
        .Method("OnClickedLeft", &S::OnClickedLeft)
        .Method("OnClickedRight", &S::OnClickedRight)
        .Method("OnClickedClose", &S::OnClickedClose);
}
