/*
 * Checks the list, transform and data asset helpers on small inputs whose results can be worked
 * out by hand. The chunking cases come from a table and run through one parameterised test, which
 * compares chunk sizes, then joins the chunks again to prove that no item was lost, repeated or
 * moved. The remaining tests build a few scene objects or assets and compare pointers, because
 * what matters there is which object comes back, not just an equal one. Assets must be described
 * to the type registry before they are deep copied, which the copy test does first.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/EngineExtension.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace
{
using EngineExtension::DataAssetUtility;
using EngineExtension::TransformUtility;

// Reduces chunks to their lengths, so a case can state the expected split without listing items.
// No chunks give an empty list, which differs from one empty chunk.
std::vector<std::size_t> Sizes(const std::vector<std::vector<int>>& chunks)
{
    std::vector<std::size_t> sizes;
    for (const auto& chunk : chunks)
    {
        sizes.push_back(chunk.size());
    }
    return sizes;
}

// Counts up from 0, so each item equals its own index and a lost, doubled or moved item shows in a
// comparison. The count must not be negative, as it is cast to an unsigned size.
std::vector<int> Numbers(int count)
{
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

struct ChunkCase
{
    const char* name;
    int items;
    bool randomly;
    int min; // DivideList: the chunk size
    // Used only for random chunking, and exclusive: 5 and 6 leave 5 as the only possible size.
    int max;
    // With size 5, 13 items split into 5, 5 and 3, and the short last chunk joins its neighbour to
    // give 5 and 8. With size 10, 18 items give 10 and 8, and the 8 is long enough to stay. Four
    // items form a single chunk with nothing before it to join. Left empty where the sizes can't
    // be predicted.
    std::vector<std::size_t> sizes;
    // True means exactly one warning, false means none at all.
    bool warns;
};

// A range of one size makes the random chunking predictable.
const ChunkCase kChunks[] = {
    {"TenByFour", 10, false, 4, 0, {4, 4, 2}, false},
    {"SizeZeroKeepsOneChunk", 5, false, 0, 0, {5}, true},
    {"EmptyListHasNoChunk", 0, false, 3, 0, {}, false},
    {"RandomLastChunkOfThreeJoinsTheOneBefore", 13, true, 5, 6, {5, 8}, false},
    {"RandomLastChunkOfEightStays", 18, true, 10, 11, {10, 8}, false},
    {"RandomSingleSmallChunkStays", 4, true, 5, 6, {4}, false},
    {"RandomMinimumBelowOneKeepsOneChunk", 6, true, -1, 4, {6}, true},
    {"RandomZeroSizesMeanTwoToTen", 30, true, 0, 0, {}, false},
};

class ListChunks : public EngineFixture, public ::testing::WithParamInterface<ChunkCase>
{
};

TEST_P(ListChunks, CoverTheListInOrder)
{
    const ChunkCase& c = GetParam();
    const std::vector<int> items = Numbers(c.items);
    engine::LogCapture log;
    const auto chunks = c.randomly ? CustomExtensionMethods::DivideListRandomly(items, c.min, c.max)
                                   : CustomExtensionMethods::DivideList(items, c.min);
    // Zero for both bounds selects the default range, so the sizes vary from run to run and only
    // their limits can be checked.
    if (c.randomly && c.min == 0)
    {
        // Every chunk but the last (which may have taken a small last one in) is 2 to 9 long.
        for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        {
            EXPECT_TRUE(chunks[i].size() >= 2 && chunks[i].size() <= 9) << chunks[i].size();
        }
    }
    else
    {
        EXPECT_EQ(Sizes(chunks), c.sizes);
    }
    // Joining the chunks in sequence must give back the input, which holds for random sizes too
    // and so covers the case without expected sizes.
    std::vector<int> joined;
    for (const auto& chunk : chunks)
    {
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(joined, items);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << log.Text();
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, ListChunks, ::testing::ValuesIn(kChunks),
                         [](const auto& info) { return std::string(info.param.name); });

class ExtensionTest : public EngineFixture
{
};

TEST_F(ExtensionTest, RandomHelpersKeepTheItemsAndAnEmptyListGivesTheDefault)
{
    std::vector<int> items = Numbers(20);
    CustomExtensionMethods::Shuffle(items);
    // With 20 distinct items an unchanged order after a shuffle is practically impossible. Sorting
    // afterwards shows that the items themselves are still the same.
    EXPECT_NE(items, Numbers(20));
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, Numbers(20));

    engine::LogCapture log;
    EXPECT_EQ(CustomExtensionMethods::RandomItem(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot select a random item from an empty list"));
    const int picked = CustomExtensionMethods::RandomItem(std::vector<int>{7, 8});
    EXPECT_TRUE(picked == 7 || picked == 8);

    std::vector<int> pair = {1, 2};
    CustomExtensionMethods::Swap(pair, 0, 1);
    // Index 2 is one past the end of a two-item list. The first swap already made it 2, 1, and
    // this call must leave that alone.
    CustomExtensionMethods::Swap(pair, 0, 2); // refused with a warning
    EXPECT_EQ(pair, (std::vector<int>{2, 1}));
}

// Carries no data; it exists so that adding and finding a component can be told apart by pointer
// and by count.
struct Marker : engine::Component
{
};

TEST_F(ExtensionTest, FindChildByNameTakesTheTransformItselfFirstThenDepthFirst)
{
    engine::Scene& scene = engine::Scene::Current();
    // The root shares its name with a grandchild, and "target" exists both below "a" and directly
    // below the root, so each search has two candidates and the result reveals the search order.
    engine::SceneObject* root = scene.CreateObject("same");
    engine::SceneObject* a = scene.CreateObject("a", root);
    engine::SceneObject* deep = scene.CreateObject("target", a);
    scene.CreateObject("same", a);
    scene.CreateObject("target", root);

    EXPECT_EQ(TransformUtility::FindChildByName(&root->GetTransform(), "same"), &root->GetTransform());
    // The deeper object wins because the branch under "a" is searched to its end before the root's
    // next child. A search level by level would return the other one.
    EXPECT_EQ(TransformUtility::FindChildByName(&root->GetTransform(), "target"), &deep->GetTransform());
    EXPECT_EQ(TransformUtility::FindChildByName(&root->GetTransform(), "none"), nullptr);

    Marker* added = TransformUtility::GetComponentOrAdd<Marker>(&a->GetTransform());
    // The first call added the component, so this one, through the scene object variant, must find
    // it instead of adding a second.
    EXPECT_EQ(SceneObjectUtility::GetComponentOrAdd<Marker>(a), added);
    EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(SceneObjectUtility::GetComponentOrAdd<Marker>(nullptr), nullptr);

    // Position and scale are moved off their defaults first, so that the reset has something to
    // undo.
    deep->GetTransform().SetPosition(glm::vec3(3.0f));
    deep->GetTransform().SetLocalScale(glm::vec3(2.0f));
    CustomExtensionMethods::ResetTransformation(deep->GetTransform());
    EXPECT_EQ(deep->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(deep->GetTransform().LocalScale(), glm::vec3(1.0f));
}

struct Skin : engine::DataAsset
{
    int level = 0;
};
// Holds one reference of each shape the copier meets: a single pointer, a vector, a fixed array
// and a pointer to its own type, which allows cycles.
struct Deck : engine::DataAsset
{
    Skin* main = nullptr;
    std::vector<Skin*> spares;
    std::array<Skin*, 1> pinned{};
    Deck* next = nullptr;
};

// Registers the fields by which a copy finds its way through an asset. The static local runs the
// registration once, however often this is called. Each derived type names its base, which is
// where the "name" field comes from.
void DescribeAssets()
{
    static const bool done = [] {
        engine::TypeRegistry::Describe<engine::DataAsset>("engine::DataAsset").Field("name", &engine::DataAsset::name);
        engine::TypeRegistry::Describe<Skin>("AssetTest::Skin").Base<engine::DataAsset>().Field("level", &Skin::level);
        engine::TypeRegistry::Describe<Deck>("AssetTest::Deck")
            .Base<engine::DataAsset>()
            .Field("main", &Deck::main)
            .Field("spares", &Deck::spares)
            .Field("pinned", &Deck::pinned)
            .Field("next", &Deck::next);
        return true;
    }();
    (void)done;
}

TEST_F(ExtensionTest, ADeepCopyPointsAtTheCopiesAndKeepsTheNames)
{
    DescribeAssets();
    auto deck = DataAssetUtility::CreateInstance<Deck>();
    // A new instance is named after its bare type, without the "AssetTest::" prefix it is
    // registered under.
    EXPECT_EQ(deck->name, "Deck");
    auto skin = DataAssetUtility::CreateInstance<Skin>(std::type_index(typeid(Skin)));
    ASSERT_TRUE(skin);
    skin->name = "B";
    skin->level = 4;
    // This asset and the pinned one live on the stack and the deck holds plain pointers to them,
    // so they must outlive the copies made below.
    Skin spare;
    spare.name = "spare";
    Skin pinned;
    pinned.name = "pinned";
    deck->name = "A";
    deck->main = skin.get();
    deck->spares = {&spare, nullptr};
    deck->pinned = {&pinned};
    // The copier has to remember what it has already copied: following this pointer blindly would
    // never end, and the copy's own "next" must lead to the copy, not back to the source.
    deck->next = deck.get(); // a reference back to the source itself

    auto first = DataAssetUtility::Instantiate<Deck>(*deck);
    ASSERT_TRUE(first);
    auto second = DataAssetUtility::Instantiate<Deck>(*deck);
    ASSERT_TRUE(second);
    for (const auto& copy : {first, second})
    {
        EXPECT_NE(copy.get(), deck.get());
        EXPECT_EQ(copy->name, "A");
        ASSERT_NE(copy->main, nullptr);
        EXPECT_NE(copy->main, skin.get());
        EXPECT_EQ(copy->main->name, "B");
        EXPECT_EQ(copy->main->level, 4);
        ASSERT_EQ(copy->spares.size(), 1u); // the unset element is dropped
        EXPECT_NE(copy->spares[0], &spare);
        EXPECT_EQ(copy->spares[0]->name, "spare");
        EXPECT_EQ(copy->pinned[0], &pinned); // arrays are not remapped
        EXPECT_EQ(copy->next, copy.get());
    }
    // Each call makes its own set of copies; nothing is shared between two results.
    EXPECT_NE(first->main, second->main);
    // The source is a Deck, so asking for a Skin gives nullptr rather than a wrongly typed copy.
    EXPECT_EQ(DataAssetUtility::Instantiate<Skin>(*deck), nullptr); // not a Skin
}

} // namespace
