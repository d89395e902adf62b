/*
 * Checks how the loosely typed arguments handed to a panel are read back. GetArg returns the value
 * in the type asked for or, if it does not fit, a neutral value and a warning; TryArg and
 * TryArgText return an empty optional instead. The tests pass lists of mixed arguments through
 * these reads, counting warnings with LogCapture, and then take panel names to text and back.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/PanelArgs.h"
#include "framework/PanelName.h"

#include <gtest/gtest.h>

namespace
{
class PanelArgsTest : public EngineFixture
{
};

// A type of the test's own, to show that PanelArg::Of carries arbitrary values and that they come
// back only as the same type.
struct Reward
{
    std::string scene;
    int gold = 0;
};
} // namespace

TEST_F(PanelArgsTest, CheckedReadsGiveTheValueOrANeutralOneWithAWarning)
{
    engine::SceneObject* bar = engine::Scene::Current().CreateObject("GoldBar");
    auto* text = bar->AddComponent<engine::Text>();
    const PanelArgs args = {PanelArg(25), PanelArg(bar), PanelArg(PanelName::SkinPanel), PanelArg(text),
                            PanelArg("success"), PanelArg::Of(Reward{"signin", 80})};

    engine::LogCapture log;
    EXPECT_EQ(GetArg<int>(args, 0, "GoldFlyPanel"), 25);
    EXPECT_FLOAT_EQ(GetArg<float>(args, 0, "GoldFlyPanel"), 25.0f) << "integers read as numbers";
    // Objects and components stand in for each other: an object is searched for the component
    // asked for, and a component leads back to its object, as with argument 3 below.
    EXPECT_EQ(GetArg<engine::Transform*>(args, 1, "GoldFlyPanel"), &bar->GetTransform());
    EXPECT_EQ(GetArg<engine::Text*>(args, 1, "GoldFlyPanel"), text) << "a component on the object";
    EXPECT_EQ(GetArg<PanelName>(args, 2, "SkinPanel"), PanelName::SkinPanel);
    EXPECT_EQ(GetArg<engine::SceneObject*>(args, 3, "GoldFlyPanel"), bar) << "a component's object";
    EXPECT_EQ(GetArg<std::string>(args, 4, "GetMorePanel"), "success");
    EXPECT_EQ(GetArg<Reward>(args, 5, "GetMorePanel").gold, 80);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // One read that must fail, with a check that it gave the neutral value: zero, empty text,
    // false or null.
    struct Mismatch
    {
        const char* what;
        std::function<bool()> neutral;
    };
    // Numbers are not turned into flags. Plain C++ would make true out of 25, so getting false
    // shows that the read was refused.
    const Mismatch mismatches[] = {
        {"a text read as an integer", [&] { return GetArg<int>(args, 4, "NewSkinPanel") == 0; }},
        {"an integer read as a text", [&] { return GetArg<std::string>(args, 0, "NewSkinPanel").empty(); }},
        {"past the end", [&] { return GetArg<int>(args, 9, "NewSkinPanel") == 0; }},
        {"a number read as a flag", [&] { return GetArg<bool>(args, 0, "NewSkinPanel") == false; }},
        {"an object without that component", [&] { return GetArg<engine::Image*>(args, 1, "GoldFlyPanel") == nullptr; }},
        {"another value type", [&] { return GetArg<int>(args, 5, "GetMorePanel") == 0; }},
    };
    for (const Mismatch& m : mismatches)
    {
        SCOPED_TRACE(m.what);
        // Cleared for each round so that the count below belongs to this one read.
        log.Clear();
        EXPECT_TRUE(m.neutral());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
    EXPECT_FALSE(TryArg<int>(args, 4).has_value()) << "the quiet read";

    // Left to the end because the reads above need the object. The argument list still holds its
    // entry for it, and the read has to notice that the object is gone.
    engine::Scene::Current().Destroy(bar);
    log.Clear();
    EXPECT_EQ(GetArg<engine::Transform*>(args, 1, "GoldFlyPanel"), nullptr) << "a destroyed object reads as none";
    EXPECT_TRUE(log.Contains("a destroyed object"));
}

TEST_F(PanelArgsTest, TextFormsOfArguments)
{
    engine::SceneObject* icon = engine::Scene::Current().CreateObject("GoldIcon");
    const PanelArgs args = {PanelArg(5),     PanelArg(0.5f),  PanelArg(5.0f), PanelArg(true),
                            PanelArg("abc"), PanelArg(icon), PanelArg(),     PanelArg(-12)};
    // Matches args entry by entry. The loop runs over the length of args, so both lists must grow
    // together. A whole float loses its decimals, an object gives its name, and an empty argument
    // has no text.
    const std::optional<std::string> expected[] = {"5", "0.5", "5", "True", "abc", "GoldIcon", std::nullopt, "-12"};
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(TryArgText(args, i), expected[i]);
    }
    EXPECT_EQ(TryArgText(args, 99), std::nullopt);
}

TEST_F(PanelArgsTest, PanelNamesReadBackFromTheirText)
{
    // Relies on the names being numbered from 0 without gaps up to PanelNameCount. Two names
    // sharing one text would fail here, as the text can lead back to only one of them.
    for (int i = 0; i < PanelNameCount; ++i)
    {
        const auto name = static_cast<PanelName>(i);
        EXPECT_EQ(ParsePanelName(PanelNameText(name)), name);
    }
    EXPECT_EQ(PanelNameText(PanelName::LogoLoadingPanel), "LogoLoadingPanel");
    EXPECT_EQ(PanelNameText(PanelName::AgeTipUI), "AgeTipUI");
    EXPECT_EQ(ParsePanelName("NoSuchPanel"), std::nullopt);
}
