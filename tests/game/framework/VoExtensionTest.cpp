/*
 * Checks the container helpers of VoExtension on small literal data, comparing both the result and
 * the warnings logged on the way. Array helpers and list access run from tables, where a row holds
 * the input or the call, the expected value and the expected warning. The other tests cover walks
 * over a list that changes under the callback, extremes, maps and flagged transfers between
 * collections. Where warnings matter, a LogCapture is created before the helper is called and
 * queried afterwards.
 */
#include "engine/core/Log.h"
#include "framework/VoExtension.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace VoExtension;
using Letters = std::vector<std::string>;

// Defined ahead of the case table, which copies it as the expected result while it is being built;
// globals in one source file are initialised in order of definition.
const Letters kAbcd = {"a", "b", "c", "d"};

// One call of an array helper with its outcome. The call is stored as a function taking the shared
// letters; rows that need other data ignore that argument and build their own array.
struct ArrayCase
{
    // Becomes part of the generated test name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    std::function<Letters(const Letters&)> apply;
    Letters expected;
    bool warns;
};

// Every array helper hands back a new array and leaves its input as it was; a position it cannot
// use leaves the copy unchanged with a warning.
const ArrayCase kArrayCases[] = {
    {"MoveCountsTheTargetAfterRemoval", [](const Letters& a) { return ArrayUtility::Move(a, 0, 2); }, {"b", "c", "a", "d"}, false},
    {"MoveBackwards", [](const Letters& a) { return ArrayUtility::Move(a, 3, 0); }, {"d", "a", "b", "c"}, false},
    {"MoveFromPastTheEnd", [](const Letters& a) { return ArrayUtility::Move(a, 4, 0); }, kAbcd, true},
    {"MoveToPastTheEnd", [](const Letters& a) { return ArrayUtility::Move(a, 0, 4); }, kAbcd, true},
    {"InsertInTheMiddle", [](const Letters& a) { return ArrayUtility::Insert(a, std::string("x"), 1); }, {"a", "x", "b", "c", "d"}, false},
    {"InsertAtTheCountAppends", [](const Letters& a) { return ArrayUtility::Insert(a, std::string("x"), 4); }, {"a", "b", "c", "d", "x"}, false},
    {"InsertAtANegativePosition", [](const Letters& a) { return ArrayUtility::Insert(a, std::string("x"), -1); }, kAbcd, true},
    {"RemoveAtTheLast", [](const Letters& a) { return ArrayUtility::RemoveAt(a, 3); }, {"a", "b", "c"}, false},
    {"RemoveAtPastTheEnd", [](const Letters& a) { return ArrayUtility::RemoveAt(a, 4); }, kAbcd, true},
    {"RemoveTakesTheFirstEqualOnly", [](const Letters&) { return ArrayUtility::Remove(Letters{"a", "b", "a"}, std::string("a")); }, {"b", "a"}, false},
    {"RemoveOfAMissingItem", [](const Letters& a) { return ArrayUtility::Remove(a, std::string("z")); }, kAbcd, false},
    {"AddAppends", [](const Letters& a) { return ArrayUtility::Add(a, std::string("e")); }, {"a", "b", "c", "d", "e"}, false},
    {"Reverse", [](const Letters& a) { return ArrayUtility::Reverse(a); }, {"d", "c", "b", "a"}, false},
    {"SortByAThreeWayComparer", [](const Letters& a) { return ArrayUtility::Sort(a, [](const std::string& x, const std::string& y) { return y.compare(x); }); }, {"d", "c", "b", "a"}, false},
    {"SortByDefaultOrder", [](const Letters&) { return ArrayUtility::Sort(Letters{"c", "a", "b"}); }, {"a", "b", "c"}, false},
    {"FindAllKeepsOrder", [](const Letters& a) { return ArrayUtility::FindAll(a, [](const std::string& s) { return s != "b"; }); }, {"a", "c", "d"}, false},
    {"MoveOnAnEmptyArray", [](const Letters&) { return ArrayUtility::Move(Letters{}, 0, 0); }, {}, true},
};

class ArrayHelpers : public ::testing::TestWithParam<ArrayCase>
{
};

TEST_P(ArrayHelpers, GiveANewArrayAndKeepTheInput)
{
    const ArrayCase& c = GetParam();
    // A separate copy is handed in, so that comparing it with kAbcd afterwards shows whether the
    // helper changed its input.
    const Letters input = kAbcd;
    engine::LogCapture log;
    EXPECT_EQ(c.apply(input), c.expected);
    EXPECT_EQ(input, kAbcd);
    // Exactly one warning is expected for a rejected position, not merely at least one.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayHelpers, ::testing::ValuesIn(kArrayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayHelpers, FindAStopsAtTheFirstMatchAndGivesTheDefaultWithout)
{
    const std::vector<int> numbers = {1, 4, 6, 8};
    int asked = 0;
    // 1 is refused and 4 accepted, so the predicate runs twice and 6 and 8 are not looked at.
    EXPECT_EQ(ArrayUtility::FindA(numbers, [&](int n) { ++asked; return n % 2 == 0; }), 4);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ArrayUtility::FindA(numbers, [](int n) { return n > 10; }), 0);
    const std::vector<const char*> names = {"x"};
    // For pointer elements the default is null, as 0 is for int.
    EXPECT_EQ(ArrayUtility::FindA(names, [](const char*) { return false; }), nullptr);
}

struct Row
{
    int key;
    std::string tag;
};

TEST(ToDictionary, ArrayKeepsTheLaterOfTwoEqualKeysWhileListKeepsTheFirstAndWarns)
{
    // Key 1 occurs twice with different tags, so the tag tells which row was kept.
    const std::vector<Row> rows = {{1, "first"}, {2, "other"}, {1, "second"}};
    const auto byKey = [](const Row& r) { return r.key; };

    engine::LogCapture log;
    const auto fromArray = ArrayUtility::ToDictionary(rows, byKey);
    EXPECT_EQ(fromArray.size(), 2u);
    EXPECT_EQ(fromArray.at(1).tag, "second");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    const auto fromList = ListUtility::ToDictionary(rows, byKey);
    EXPECT_EQ(fromList.at(1).tag, "first");
    // The same capture covers both conversions; it held no warning after the array one, so this
    // one comes from the list.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

struct GetCase
{
    const char* name;
    std::vector<int> list;
    int index;
    int expected;
    const char* warning; // null: no warning
};

// An index at or past the count is lowered to the last element, and the warning quotes the lowered
// index: 5 on three elements reads 30 and reports 2. A negative index is not raised to 0 but gives
// the default, and so does an empty list, whose warning quotes the index as asked.
const GetCase kGetCases[] = {
    {"InRange", {10, 20, 30}, 1, 20, nullptr},
    {"PastTheEndGivesTheLastWithTheLoweredIndex", {10, 20, 30}, 5, 30, "数组越界了!count =3,indx = 2"},
    {"AtTheCount", {10, 20, 30}, 3, 30, "数组越界了!count =3,indx = 2"},
    {"EmptyListGivesTheDefault", {}, 2, 0, "一个元素都没有 还要去索引2的值"},
    {"NegativeIndexGivesTheDefault", {10, 20, 30}, -1, 0, "negative list index -1"},
};

class ListGet : public ::testing::TestWithParam<GetCase>
{
};

TEST_P(ListGet, ClampsOrFallsBackWithAWarning)
{
    const GetCase& c = GetParam();
    engine::LogCapture log;
    EXPECT_EQ(ListUtility::Get(c.list, c.index), c.expected);
    // A null warning means the log must stay free of warnings; otherwise the text only has to be
    // found in it.
    if (c.warning == nullptr)
    {
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Text();
    }
    else
    {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListGet, ::testing::ValuesIn(kGetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListWalks, ForEachTakesTheCountOnceWhileBreakOnTrueReadsItAgain)
{
    std::vector<int> list = {1, 2};
    std::vector<int> seen;
    // The callback appends 10 and 20, which are not visited because the count of 2 was taken
    // first. Appending may also move the vector's storage, so the walk cannot rely on iterators
    // into it.
    ListUtility::ForEach(list, [&](int n) { seen.push_back(n); list.push_back(n * 10); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    // An element removed during the walk shortens it instead of reading past the end.
    list = {1, 2, 3};
    seen.clear();
    // Value and index are packed into one number: 1 at 0 gives 100, 2 at 1 gives 201. The first
    // call drops the 3, so there is no third visit although the list began with three elements.
    ListUtility::ForEachi(list, [&](int n, int i) { seen.push_back(n * 100 + i); if (i == 0) { list.pop_back(); } });
    EXPECT_EQ(seen, (std::vector<int>{100, 201}));

    list = {1};
    seen.clear();
    // Here elements added by the callback are visited: 1 appends 2, 2 appends 3, and 3 returns
    // true and ends the walk.
    ListUtility::ForEachBreakOnTrue(list, [&](int n) {
        seen.push_back(n);
        if (n < 3)
        {
            list.push_back(n + 1);
        }
        return n == 3;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ListWalks, AddRangeTakesAtMostTheCount)
{
    std::vector<int> list = {0};
    ListUtility::AddRange(list, {1, 2, 3}, 2);
    // A count above the source's size takes what there is, and the negative count below adds
    // nothing.
    ListUtility::AddRange(list, {4}, 5);
    ListUtility::AddRange(list, {9}, -1);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 4}));
}

struct Scored
{
    std::string name;
    float score;
    int rank;
};

TEST(Extremes, FirstOfEqualScoresWinsAndAnEmptySequenceKeepsTheStartScore)
{
    // b and c tie both for the highest score and for the lowest rank, so either search must return
    // b, the earlier one.
    const std::vector<Scored> items = {{"a", 2.0f, 3}, {"b", 5.0f, 1}, {"c", 5.0f, 1}, {"d", -1.0f, 2}};
    float best = 0.0f;
    EXPECT_EQ(EnumerableUtility::Max(items, [](const Scored& s) { return s.score; }, best).name, "b");
    EXPECT_EQ(best, 5.0f);
    // best still holds 5 from the search before; it is overwritten with the winning score, here
    // -1.
    EXPECT_EQ(EnumerableUtility::Min(items, [](const Scored& s) { return s.score; }, best).name, "d");
    EXPECT_EQ(best, -1.0f);
    int rank = 0;
    EXPECT_EQ(EnumerableUtility::Min(items, [](const Scored& s) { return s.rank; }, rank).name, "b");
    EXPECT_EQ(rank, 1);

    const std::vector<Scored> none;
    // With nothing to compare, a default-built item comes back and best is set to the value the
    // search starts from: the lowest float for Max, the highest for Min, and the highest int for
    // an int score.
    EXPECT_EQ(EnumerableUtility::Max(none, [](const Scored& s) { return s.score; }, best).name, "");
    EXPECT_EQ(best, -3.4028235e38f);
    EXPECT_EQ(EnumerableUtility::Min(none, [](const Scored& s) { return s.score; }, best).name, "");
    EXPECT_EQ(best, 3.4028235e38f);
    EnumerableUtility::Min(none, [](const Scored& s) { return s.rank; }, rank);
    EXPECT_EQ(rank, 2147483647);
}

TEST(Maps, GetOrNewAddMakesTheValueOnceAndDefaultsWithoutAMaker)
{
    std::unordered_map<std::string, int> map;
    int made = 0;
    // The maker returns a different number on each call, so a second run would give 14 instead of
    // 7.
    const std::function<int()> make = [&] { return ++made * 7; };
    EXPECT_EQ(DictionaryExtension::GetOrNewAdd(map, std::string("k"), make), 7);
    EXPECT_EQ(DictionaryExtension::GetOrNewAdd(map, std::string("k"), make), 7);
    EXPECT_EQ(made, 1);
    // Without a maker the default 0 is not just returned but stored, which is why the map ends
    // with two entries.
    EXPECT_EQ(DictionaryExtension::GetOrNewAdd(map, std::string("other")), 0);
    EXPECT_EQ(map.size(), 2u);
}

TEST(Maps, AddOverridesOnlyWhenAskedAndFindAllFillsMapsOrLists)
{
    std::map<std::string, int> map = {{"a", 1}, {"b", 2}};
    const std::map<std::string, int> src = {{"b", 20}, {"c", 30}};
    // Without overriding, b keeps its 2 and only the missing c is added; the second call with true
    // turns b into 20.
    DictionaryExtension::Add(map, src, false);
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 30}}));
    DictionaryExtension::Add(map, src, true);
    EXPECT_EQ(map.at("b"), 20);

    const auto big = [](const std::string&, int v) { return v >= 20; };
    EXPECT_EQ(DictionaryExtension::FindAll(map, big), (std::map<std::string, int>{{"b", 20}, {"c", 30}}));
    std::vector<int> values = {0};
    // This form appends to the list given, so the 0 already there stays in front; the values
    // follow in the map's key order.
    DictionaryExtension::FindAll(map, values, big);
    EXPECT_EQ(values, (std::vector<int>{0, 20, 30}));
    const auto texts = DictionaryExtension::ConvertAll(map, [](int v) { return std::to_string(v); });
    EXPECT_EQ(texts.at("c"), "30");
}

TEST(Collections, AddAndRemoveMoveTheListOnlyWhenFlaggedAndEmptyIt)
{
    std::set<int> set = {1};
    std::vector<int> pending = {2, 3, 1};
    bool has = false;
    // With the flag down the call does nothing, even though items are waiting.
    ICollectionExtension::Add(set, pending, has);
    EXPECT_EQ(set, (std::set<int>{1}));
    EXPECT_EQ(pending.size(), 3u);

    has = true;
    // The flag is passed by reference and lowered once the list has been taken over and emptied.
    // The 1 already in the set is simply absorbed.
    ICollectionExtension::Add(set, pending, has);
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(has);

    std::vector<int> sequence = {5, 6, 5};
    std::vector<int> gone = {5};
    has = true;
    // One listed 5 removes one 5, the first; the later one stays in the sequence.
    ICollectionExtension::Remove(sequence, gone, has);
    EXPECT_EQ(sequence, (std::vector<int>{6, 5}));
    EXPECT_TRUE(gone.empty());

    has = true;
    // A null list leaves the flag raised, since nothing was transferred.
    ICollectionExtension::Add(set, static_cast<std::vector<int>*>(nullptr), has);
    EXPECT_TRUE(has);
}

TEST(Collections, HashSetFindGivesTheFirstInIterationOrderOrTheDefault)
{
    const std::set<int> set = {9, 4, 7};
    // A std::set iterates in sorted order 4, 7, 9, so the first value above 5 is 7, although 9 is
    // written first.
    EXPECT_EQ(Hashset::HashSetExtention::Find(set, [](int n) { return n > 5; }), 7);
    EXPECT_EQ(Hashset::HashSetExtention::Find(set, [](int n) { return n > 50; }), 0);
}

} // namespace
