/*
 * Checks the field walking, member listing and type lookup helpers against a small set of types
 * described to the engine's registry under the prefix "ReflectionTest::". Each test's SetUp makes
 * sure the descriptions exist and clears what ReflectionUtility holds, so no test depends on
 * listings asked for by an earlier one. Results are turned into plain strings before comparing,
 * which makes both the content and the order part of each expectation. One type is left
 * undescribed on purpose, so that a lookup can miss first and succeed later.
 */
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ReflectionUtility.h"
#include "framework/TypeUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
using EngineExtension::ReflectionUtility;
using VoExtension::TypeUtility;
using Type = std::type_index;

// A small object graph: Piece is the walked base; Leaf and Node derive from it.
struct Piece : engine::Reflected
{
    std::string label;
    // Described with a false flag, so it shows up only in listings that take in the non-public
    // fields of base classes.
    int secret = 0; // non-public
};
struct Leaf : Piece
{
};
struct Node : Piece
{
    Piece* exact = nullptr; // declared as the base itself: not walked
    Leaf* leaf = nullptr;
    Node* next = nullptr;
    // The empty braces set both pointers to null; a walk over an untouched Node must not meet
    // indeterminate pointers.
    std::array<Leaf*, 2> pair{};
    std::vector<Leaf*> list;
    int hidden = 0; // non-public
    // Described as the property "Count" and not as a field, which is why no field listing below
    // contains it.
    int count = 0;
};

enum class Mode
{
    Slow = 0,
    // Not 1, so a lookup that returned the position in the list instead of the value would be
    // noticed.
    Fast = 3,
};

// The registry outlives a single test while SetUp runs before each one. The static local makes the
// lambda run on the first call alone, so the types are described once per process. The order of
// the Field calls matters, because the listings and the walk are expected to follow it.
void Describe()
{
    static const bool done = [] {
        engine::TypeRegistry::Describe<Piece>("ReflectionTest::Piece")
            .Field("label", &Piece::label)
            .Field("secret", &Piece::secret, false)
            .Property("Label", &Piece::label);
        engine::TypeRegistry::Describe<Leaf>("ReflectionTest::Leaf").Base<Piece>();
        engine::TypeRegistry::Describe<Node>("ReflectionTest::Node")
            .Base<Piece>()
            .Field("exact", &Node::exact)
            .Field("leaf", &Node::leaf)
            .Field("next", &Node::next)
            .Field("pair", &Node::pair)
            .Field("list", &Node::list)
            .Field("hidden", &Node::hidden, false)
            .Property("Count", &Node::count);
        engine::TypeRegistry::DescribeEnum<Mode>("ReflectionTest::Mode", {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
        return true;
    }();
    (void)done;
}

std::vector<std::string> Labels(const std::vector<engine::Reflected*>& objects)
{
    std::vector<std::string> labels;
    for (engine::Reflected* o : objects)
    {
        // The cast is unchecked. It holds because the lists passed in contain only objects derived
        // from Piece.
        labels.push_back(static_cast<Piece*>(o)->label);
    }
    return labels;
}

std::vector<std::string> Names(const EngineExtension::Members& members)
{
    std::vector<std::string> names;
    for (const auto* m : members)
    {
        names.push_back(m->name);
    }
    return names;
}

class ReflectionUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Describe();
        ReflectionUtility::Clear();
    }
};

// The walk lists an object after the objects it reaches, following the order in which the fields
// were described. From root it takes leaf (a), then next, where inner's own leaf d comes before
// inner, then pair (b) and list (c). Null entries are skipped, and root itself does not appear
// because nothing points back to it.
TEST_F(ReflectionUtilityTest, CollectingVisitsSubclassFieldsArraysAndListsAfterWhatTheyReach)
{
    Leaf a, b, c, d, stray;
    a.label = "a";
    b.label = "b";
    c.label = "c";
    d.label = "d";
    stray.label = "stray";
    Node inner, root;
    inner.label = "inner";
    root.label = "root";
    inner.leaf = &d;
    root.exact = &stray; // declared exactly as the base: not walked
    root.leaf = &a;
    root.next = &inner;
    root.pair = {&b, nullptr};
    root.list = {&c, nullptr};

    std::vector<engine::Reflected*> list;
    ReflectionUtility::GetAllReferenceInstance<Piece>(&list, &root, true);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"a", "d", "inner", "b", "c"}));

    // The same graph with the last argument false yields nothing, although its pointer fields are
    // filled.
    std::vector<engine::Reflected*> none;
    ReflectionUtility::GetAllReferenceInstance<Piece>(&none, &root, false);
    EXPECT_TRUE(none.empty());
    ReflectionUtility::GetAllReferenceInstance<Piece>(nullptr, &root, true); // no list: nothing
}

// Starting at first, the walk enters second, lists tail, then follows second.next back to first.
// First is not listed yet, so it is entered again; its next is second, which is still being
// walked, so the cycle stops there. First is then listed, and second last.
TEST_F(ReflectionUtilityTest, AnObjectAlreadyListedIsNotWalkedAndACycleEnds)
{
    Node first, second;
    first.label = "first";
    second.label = "second";
    Leaf tail;
    tail.label = "tail";
    first.next = &second;
    second.next = &first; // a cycle through two objects that are not listed yet
    second.leaf = &tail;

    std::vector<engine::Reflected*> list;
    ReflectionUtility::GetAllReferenceInstance<Piece>(&list, &first, true);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"tail", "first", "second"}));

    // With second in the list beforehand, first.next is a known object and the walk does not enter
    // it.
    std::vector<engine::Reflected*> listed = {&second};
    ReflectionUtility::GetAllReferenceInstance<Piece>(&listed, &first, true);
    EXPECT_EQ(Labels(listed), (std::vector<std::string>{"second"})); // tail is only reached through second
}

// A type's own members come before inherited ones. The boolean decides whether non-public fields
// of base classes are included: hidden belongs to Node and appears either way, while secret
// belongs to Piece and appears only with true.
TEST_F(ReflectionUtilityTest, FieldListingsByAccessAndBaseClass)
{
    const Type node(typeid(Node));
    EXPECT_EQ(Names(ReflectionUtility::GetPublicFields(node)),
              (std::vector<std::string>{"exact", "leaf", "next", "pair", "list", "label"}));
    EXPECT_EQ(Names(ReflectionUtility::GetSerializeFields(node, false)),
              (std::vector<std::string>{"exact", "leaf", "next", "pair", "list", "hidden", "label"}));
    EXPECT_EQ(Names(ReflectionUtility::GetSerializeFields(node, true)),
              (std::vector<std::string>{"exact", "leaf", "next", "pair", "list", "hidden", "label", "secret"}));
    // One listing per flag, whichever is asked first.
    EXPECT_EQ(Names(ReflectionUtility::GetSerializePrivateFields(node, false)), (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(Names(ReflectionUtility::GetSerializePrivateFields(node, true)), (std::vector<std::string>{"hidden", "secret"}));
    EXPECT_EQ(Names(ReflectionUtility::GetPublicProperties(node)), (std::vector<std::string>{"Count", "Label"}));
    // The base's public field is listed again at the base's own level.
    const auto names = ReflectionUtility::GetFieldNames(node);
    EXPECT_EQ(std::count(names.begin(), names.end(), "label"), 2);
    EXPECT_EQ(ReflectionUtility::GetPropertyAndFieldNames(node, false).front(), "Count");
    EXPECT_TRUE(ReflectionUtility::IsSubclassOf(Type(typeid(Leaf)), Type(typeid(Piece))));
    // The relation is strict: a type does not count as a subclass of itself.
    EXPECT_FALSE(ReflectionUtility::IsSubclassOf(Type(typeid(Piece)), Type(typeid(Piece))));
}

// Names are matched without the "ReflectionTest::" prefix. A failed lookup returns an empty result
// and leaves a log line, a warning for a subclass and an error for an enum value.
TEST_F(ReflectionUtilityTest, TypeLookupsByNameAndBase)
{
    engine::LogCapture log;
    const Type piece(typeid(Piece));
    EXPECT_EQ(TypeUtility::GetSubTypeNames(piece), (std::vector<std::string>{"Leaf", "Node"}));
    // The base is not among its own subtypes, so asking for it by name is a miss.
    EXPECT_EQ(TypeUtility::GetSubTypeByName(piece, "Piece"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not find the sub class[Piece] in [Piece]")) << log.Text();
    auto made = TypeUtility::GetSubInstanceByName(piece, "Node");
    EXPECT_NE(dynamic_cast<Node*>(made.get()), nullptr);

    EXPECT_EQ(TypeUtility::GetSoleName(Type(typeid(Node))), "Node");
    // Letter case is ignored, so "fAST" finds Fast and gives its value 3.
    EXPECT_EQ(TypeUtility::GetValueByName(Type(typeid(Mode)), "fAST"), 3);
    EXPECT_EQ(TypeUtility::GetValueByName(Type(typeid(Mode)), "Stop"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "node find Stop in class ReflectionTest::Mode"));

    // The lookup reaches inherited fields and properties, but a field described as non-public is
    // reported as absent.
    EXPECT_EQ(TypeUtility::GetMemberType(Type(typeid(Node)), "label"), Type(typeid(std::string)));
    EXPECT_EQ(TypeUtility::GetMemberType(Type(typeid(Node)), "Count"), Type(typeid(int)));
    EXPECT_EQ(TypeUtility::GetMemberType(Type(typeid(Node)), "hidden"), std::nullopt);
}

// Kept out of Describe(), because the test below needs a type the registry does not know yet.
struct LateClass : engine::Reflected
{
};

TEST_F(ReflectionUtilityTest, GetTypeAsksTheRegistryAgainAfterAMiss)
{
    // This miss has to come before the Describe call. If the failure were remembered, the second
    // lookup would still return null.
    EXPECT_EQ(TypeUtility::GetType("LateClass"), nullptr);
    engine::TypeRegistry::Describe<LateClass>("ReflectionTest::LateClass");
    const engine::TypeDescription* found = TypeUtility::GetType("LateClass");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, Type(typeid(LateClass)));
    EXPECT_EQ(TypeUtility::GetTypeByName("Node").size(), 1u);
}

} // namespace
