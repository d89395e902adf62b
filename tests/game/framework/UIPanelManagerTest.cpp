/*
 * Opens, closes, swaps and destroys panels through the panel manager and checks its two lists: all
 * panels created so far, and those now open, with the latest last. Panels are built from small
 * templates that the fixture writes, using panel classes defined here that count their calls or
 * refuse to open. A closed panel is hidden and kept, so later openings reuse the same object.
 * Failures are checked through the log and through what stays on screen, since a panel that cannot
 * open must leave the rest working.
 */
#include "PanelFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// Records what the manager asks of it.
class CountingPanel : public BasePanel
{
public:
    // The pose is read during the open operation, not afterwards, because the manager has to reset
    // it before this call. Each opening overwrites the arguments and the flag, so they describe
    // the latest one.
    void OnOpenPanel(const PanelArgs& obj) override
    {
        BasePanel::OnOpenPanel(obj);
        ++opens;
        lastArgs = obj;
        const engine::Transform& t = transform();
        openedAtRest = t.LocalPosition() == glm::vec3(0.0f) && t.LocalScale() == glm::vec3(1.0f) &&
                       t.LocalRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    void OnClosePanel(const PanelArgs& obj) override
    {
        BasePanel::OnClosePanel(obj);
        ++closes;
    }
    int opens = 0;
    int closes = 0;
    PanelArgs lastArgs;
    bool openedAtRest = false;
};

// Closes itself as it opens, as a panel does that finds nothing to show.
class RefusingPanel : public BasePanel
{
public:
    // The close request arrives while the manager is still inside its opening, so the manager must
    // cope with a panel that is gone from the open list when this call returns.
    void OnOpenPanel(const PanelArgs& obj) override { ClosePanel(); }
};

class UIPanelManagerTest : public PanelFixture
{
protected:
    // The classes must be registered before a template is opened, as templates name their
    // component by text. WritePanel takes the template name, the component type and the panel name
    // written inside, which some tests make differ on purpose.
    void SetUp() override
    {
        PanelFixture::SetUp();
        engine::TypeRegistry::Register<CountingPanel>("CountingPanel").Base<BasePanel>();
        engine::TypeRegistry::Register<RefusingPanel>("RefusingPanel").Base<BasePanel>();
        WritePanel("HomePanel", "CountingPanel", "HomePanel");
        WritePanel("LevelPanel", "CountingPanel", "LevelPanel");
        WritePanel("SkinPanel", "CountingPanel", "SkinPanel");
    }
    // Searches all created panels, so unlike GetPanel it also finds closed ones. Null means never
    // created, or not a CountingPanel.
    CountingPanel* Created(PanelName name)
    {
        for (const auto& panel : Panels().allpanels)
        {
            if (panel->panel_name == name)
            {
                return dynamic_cast<CountingPanel*>(panel.Get());
            }
        }
        return nullptr;
    }
    // Keeps the manager's order, so a comparison also checks which panel counts as the last
    // opened.
    std::vector<PanelName> OpenList()
    {
        std::vector<PanelName> names;
        for (const auto& panel : Panels().openpanels)
        {
            names.push_back(panel->panel_name);
        }
        return names;
    }
};
} // namespace

TEST_F(UIPanelManagerTest, OpeningTwiceCreatesOnePanelAndMovesItToTheTop)
{
    Panels().OpenPanel(PanelName::HomePanel, {});
    Panels().OpenPanel(PanelName::LevelPanel, {});
    Panels().OpenPanel(PanelName::HomePanel, {PanelArg(7)});

    EXPECT_EQ(Panels().allpanels.size(), 2u);
    // HomePanel was first in the list; opening it again moves it to the end instead of adding a
    // second entry.
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::LevelPanel, PanelName::HomePanel}));
    CountingPanel* home = Created(PanelName::HomePanel);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->opens, 2) << "the second opening runs the open operation again";
    EXPECT_EQ(GetArg<int>(home->lastArgs, 0, "test"), 7);
    EXPECT_EQ(home->GetObject()->Parent(), root);
    // The last sibling is drawn on top, so the order in the scene has to follow the order of the
    // open list.
    EXPECT_EQ(home->GetObject()->GetSiblingIndex(), root->ChildCount() - 1) << "drawn above the others";
    EXPECT_EQ(Panels().GetPanel(PanelName::HomePanel), home);
    EXPECT_EQ(Panels().GetPanel<CountingPanel>(PanelName::LevelPanel), Created(PanelName::LevelPanel));
}

TEST_F(UIPanelManagerTest, ClosingHidesThePanelAndTakesItOffTheOpenList)
{
    Panels().OpenPanel(PanelName::HomePanel, {});
    Panels().OpenPanel(PanelName::LevelPanel, {});
    CountingPanel* home = Created(PanelName::HomePanel);

    Panels().ClosePanel(PanelName::HomePanel, {});
    EXPECT_FALSE(home->GetObject()->ActiveSelf());
    EXPECT_FALSE(Panels().PanelIsOpen(PanelName::HomePanel));
    // GetPanel answers for open panels only, though the closed one is still in allpanels.
    EXPECT_EQ(Panels().GetPanel(PanelName::HomePanel), nullptr) << "created but closed";
    EXPECT_TRUE(Panels().PanelIsOpen(PanelName::LevelPanel));
    EXPECT_EQ(Panels().allpanels.size(), 2u) << "kept for reuse";

    // Closing it again runs its close operation again; the list stays as it is.
    Panels().ClosePanel(PanelName::HomePanel, {});
    // The manager does not check whether the panel is open before it runs the close operation, so
    // OnClosePanel has to bear being called twice.
    EXPECT_EQ(home->closes, 2);
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::LevelPanel}));

    // The panel's own close button goes the same way.
    Created(PanelName::LevelPanel)->ClosePanel();
    // A panel that closes itself has to leave the manager's list as well, or the manager would go
    // on treating it as open.
    EXPECT_TRUE(OpenList().empty());
}

// Closing looks the panel up but does not create it: the registry is still empty afterwards.
TEST_F(UIPanelManagerTest, ClosingAPanelNeverCreatedOnlyLogs)
{
    engine::LogCapture log;
    Panels().ClosePanel(PanelName::StorePanel, {});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "没有找到面板 = StorePanel"));
    EXPECT_TRUE(Panels().allpanels.empty());
}

TEST_F(UIPanelManagerTest, AReopenedPanelIsBackAtRestBeforeItsOpenOperation)
{
    Panels().OpenPanel(PanelName::HomePanel, {});
    CountingPanel* home = Created(PanelName::HomePanel);
    Panels().ClosePanel(PanelName::HomePanel, {});
    // An animation left it moved, turned and shrunk.
    home->transform().SetLocal({30, -200, 0}, glm::quat(glm::vec3(0, 0, 0.5f)), {0.2f, 0.2f, 1});
    // A size delta of its own is set because the layout values are reset as well as the transform;
    // openedAtRest does not cover them, so they are checked separately below.
    home->GetComponent<engine::RectTransform>()->SetSizeDelta({-50, -50});

    Panels().OpenPanel(PanelName::HomePanel, {});
    EXPECT_TRUE(home->openedAtRest);
    EXPECT_EQ(home->GetComponent<engine::RectTransform>()->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(home->GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(0.0f));
}

TEST_F(UIPanelManagerTest, ABrokenTemplateLogsAndLeavesTheManagerWorking)
{
    // GetMorePanel's template names another panel; AboutUsPanel's has no panel component;
    // StorePanel has none at all.
    WritePanel("GetMorePanel", "CountingPanel", "RateTipPanel");
    // Lists a RectTransform and nothing else, so an object can be built from it but no panel is
    // found on it.
    WriteAsset("Prefab/AboutUsPanel.json", R"({ "name": "AboutUsPanel", "components": [ { "type": "RectTransform" } ] })");
    for (PanelName broken : {PanelName::StorePanel, PanelName::GetMorePanel, PanelName::AboutUsPanel})
    {
        SCOPED_TRACE(PanelNameText(broken));
        engine::LogCapture log;
        const int childrenBefore = root->ChildCount();
        Panels().OpenPanel(broken, {});
        // The second attempt must log again, giving two lines, without building another object:
        // the child count may grow by one at most over both attempts.
        Panels().OpenPanel(broken, {});
        EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "没有找到面板 = " + PanelNameText(broken)));
        EXPECT_FALSE(Panels().PanelIsOpen(broken));
        EXPECT_LE(root->ChildCount(), childrenBefore + 1) << "instantiated at most once";
    }
    // The stray instance stays registered under its own name, hidden.
    BasePanel* stray = Panels().allpanels.back().Get();
    EXPECT_EQ(stray->panel_name, PanelName::RateTipPanel);
    EXPECT_FALSE(stray->GetObject()->ActiveSelf());
    EXPECT_TRUE(OpenList().empty());

    // After three failures an intact panel must still open as usual.
    Panels().OpenPanel(PanelName::HomePanel, {});
    EXPECT_TRUE(Panels().PanelIsOpen(PanelName::HomePanel));
}

TEST_F(UIPanelManagerTest, TheTipDialogStaysOutsideTheOpenList)
{
    engine::LogCapture log;
    Panels().OpenPanel(PanelName::HomePanel, {});
    Panels().OpenTipPanel(UITips::TipsType::Ok, nullptr, "Hello");
    // The lookup comes before the creation, so the first use logs a miss even though the dialog
    // then opens.
    EXPECT_TRUE(log.Contains("没有找到面板 = Tips")) << "first use in a run";
    BasePanel* tips = Panels().allpanels.back().Get();
    ASSERT_EQ(tips->panel_name, PanelName::Tips);
    EXPECT_TRUE(tips->GetObject()->ActiveSelf());
    // The dialog is visible yet does not count as open, so BackPanel and ChangePanel, which work
    // on the open list, pass it by.
    EXPECT_FALSE(Panels().PanelIsOpen(PanelName::Tips));
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::HomePanel}));
    EXPECT_EQ(tips->GetObject()->GetSiblingIndex(), root->ChildCount() - 1);

    // Cleared so that the search below sees only the second opening.
    log.Clear();
    Panels().OpenTipPanel(UITips::TipsType::Ok, nullptr, "Again");
    EXPECT_FALSE(log.Contains("没有找到面板")) << "created once";
    EXPECT_EQ(Panels().allpanels.size(), 2u);
}

TEST_F(UIPanelManagerTest, BackAndChangeWorkOnTheLastOpenPanels)
{
    Panels().OpenPanel(PanelName::HomePanel, {});
    Panels().OpenPanel(PanelName::LevelPanel, {});
    // Closes LevelPanel, the last one, and opens HomePanel again, which raises its open count from
    // 1 to 2.
    Panels().BackPanel({});
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::HomePanel}));
    EXPECT_EQ(Created(PanelName::HomePanel)->opens, 2) << "shown again";
    Panels().BackPanel({});
    EXPECT_EQ(OpenList().size(), 1u) << "one panel: nothing to go back to";

    Panels().ChangePanel(PanelName::SkinPanel, {});
    // The single close comes from ChangePanel; going back to HomePanel earlier did not close it.
    EXPECT_EQ(Created(PanelName::HomePanel)->closes, 1);
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::HomePanel, PanelName::SkinPanel}))
        << "the panel changed from stays in the list";

    Panels().DestroyPanel(Created(PanelName::SkinPanel));
    EXPECT_EQ(OpenList(), (std::vector<PanelName>{PanelName::HomePanel}));
    // HomePanel, LevelPanel and SkinPanel had been created. Destroying takes a panel out of both
    // lists, whereas closing would have left three here.
    EXPECT_EQ(Panels().allpanels.size(), 2u);
}

// Names are unique in allpanels: the second registration is logged and dropped, so the list keeps
// one entry.
TEST_F(UIPanelManagerTest, RegisteringAPanelTwiceIsRefused)
{
    Panels().OpenPanel(PanelName::HomePanel, {});
    engine::LogCapture log;
    Panels().AddPanel(Created(PanelName::HomePanel));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "重复的panel = HomePanel"));
    EXPECT_EQ(Panels().allpanels.size(), 1u);
}

TEST_F(UIPanelManagerTest, AHandOverClosesTheCurrentScreenOnlyOnceTheNextHasOpened)
{
    // StorePanel has no template; GetMorePanel's names another panel; RateTipPanel closes itself as it opens.
    WritePanel("GetMorePanel", "CountingPanel", "AboutUsPanel");
    WritePanel("RateTipPanel", "RefusingPanel", "RateTipPanel");
    struct Case
    {
        PanelName next;
        bool handedOver;
    };
    // The rows cover a normal hand-over, three ways of not opening (no template, wrong name
    // inside, closes itself) and a hand-over to the panel itself, which succeeds without closing
    // anything.
    for (const Case& c : {Case{PanelName::LevelPanel, true}, Case{PanelName::StorePanel, false},
                          Case{PanelName::GetMorePanel, false}, Case{PanelName::RateTipPanel, false},
                          Case{PanelName::HomePanel, true}})
    {
        SCOPED_TRACE(PanelNameText(c.next));
        // Makes HomePanel the current screen again, since a successful round before this one has
        // closed it.
        Panels().OpenPanel(PanelName::HomePanel, {});
        CountingPanel* home = Created(PanelName::HomePanel);
        // The same HomePanel object serves all rounds, so its close count keeps growing and only
        // the difference within a round means anything.
        const int closesBefore = home->closes;
        engine::LogCapture log;

        EXPECT_EQ(home->HandOverTo(c.next, {PanelArg(3)}), c.handedOver);
        // HomePanel stays either because the next panel failed or because it is the next panel
        // itself.
        const bool homeStays = !c.handedOver || c.next == PanelName::HomePanel;
        EXPECT_EQ(Panels().PanelIsOpen(PanelName::HomePanel), homeStays);
        EXPECT_EQ(home->GetObject()->ActiveSelf(), homeStays);
        EXPECT_EQ(home->closes, closesBefore + (homeStays ? 0 : 1));
        EXPECT_EQ(Panels().PanelIsOpen(c.next), c.handedOver);
        // Compared in both directions: the error line must be there on a failure and must be
        // absent on a success.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, PanelNameText(c.next) + " did not open; HomePanel stays"),
                  !c.handedOver);
        // Guarded because Created finds no CountingPanel for the rows that fail. The close below
        // keeps the opened panel from staying in the list for the next round.
        if (c.handedOver)
        {
            EXPECT_EQ(GetArg<int>(Created(c.next)->lastArgs, 0, "test"), 3) << "the arguments reach the next panel";
            Panels().ClosePanel(c.next, {});
        }
    }
}

// The order of the lines matters too: in a hand-over the next panel's opening is logged before the
// current panel's closing.
TEST_F(UIPanelManagerTest, EveryOpeningAndClosingLogsOneLineWithThePanelName)
{
    engine::LogCapture log;
    Panels().OpenPanel(PanelName::HomePanel, {});
    Created(PanelName::HomePanel)->HandOverTo(PanelName::LevelPanel);
    Created(PanelName::LevelPanel)->HandOverTo(PanelName::HomePanel);
    Panels().OpenPanel(PanelName::StorePanel, {});
    Panels().ClosePanel(PanelName::StorePanel, {});
    std::vector<std::string> lines;
    std::istringstream text(log.Text());
    for (std::string line; std::getline(text, line);)
    {
        if (line.find("panel opened: ") != std::string::npos || line.find("panel closed: ") != std::string::npos)
        {
            // Cuts off whatever the log puts in front of the message, so whole lines can be
            // compared.
            lines.push_back(line.substr(line.find("panel ")));
        }
    }
    // The missing StorePanel logs only its lookup.
    EXPECT_EQ(lines, (std::vector<std::string>{"panel opened: HomePanel", "panel opened: LevelPanel",
                                               "panel closed: HomePanel", "panel opened: HomePanel",
                                               "panel closed: LevelPanel"}));
}
