/*
 * Tests the path from table text to registered row objects. ConfigManager turns JSON or XML text
 * into key and value maps, makes an object of the class named in each map, fills its properties by
 * name through the type registry and stores it under its id in that class's map. Two different
 * converters are covered: ParseValue, used by the loader, and String2Instance, which has stricter
 * or looser rules for some types. The row maps are static, so the fixture clears them before each
 * test, and the case tables pair each input with the log line it must cause.
 */
#include "support/EngineFixture.h"

#include "data/TestConfig.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "framework/ConfigManager.h"
#include "framework/SingletonRegistry.h"
#include "framework/TypeUtility.h"
#include "framework/XmlTypes.h"

#include <glm/vec3.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Config::ConfigManager;
using Level = engine::LogLevel;

// No member has the value 0, so a default Colour{} differs from both Red and Blue. That is how the
// enum case of ParseValue shows that the text "Blue" was not read at all.
enum class Colour
{
    Red = 1,
    Blue = 2,
};

// A row class with every kind of value the parsers know.
class TypedRow : public Config::BaseConfigOf<TypedRow>
{
public:
    int count = 0;
    float speed = 0.0f;
    bool on = false;
    glm::vec3 at{0.0f};
    std::vector<int> ids;
    std::vector<glm::vec3> points;
    Colour colour = Colour::Red;
    // A static property belongs to the class and keeps its value from one test to the next unless
    // it is reset.
    static inline int shared = 0;
};

// Registers the row class and its enum so that the loader can find them by name. The static local
// makes this run once per process, and later SetUp calls pass straight through. The caches are
// cleared first so that lookups made before the registration cannot hide the new class.
void DescribeTypedRow()
{
    static const bool done = [] {
        VoExtension::TypeUtility::ClearCaches();
        engine::TypeRegistry::DescribeEnum<Colour>("LoaderTest::Colour", {{"Red", Colour::Red}, {"Blue", Colour::Blue}});
        engine::TypeRegistry::Describe<TypedRow>("LoaderTest::TypedRow")
            .Base<Config::BaseConfig>()
            .Property("count", &TypedRow::count)
            .Property("speed", &TypedRow::speed)
            .Property("on", &TypedRow::on)
            .Property("at", &TypedRow::at)
            .Property("ids", &TypedRow::ids)
            .Property("points", &TypedRow::points)
            .Property("colour", &TypedRow::colour)
            .StaticProperty("shared", &TypedRow::shared);
        return true;
    }();
    (void)done;
}

// A file that cannot be opened gives an empty string and no error, so callers notice it through
// their own checks.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConfigManagerTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        DescribeTypedRow();
        oldAssets_ = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(std::string(RINGSHOT_SOURCE_DIR) + "/assets");
        // Rows registered by an earlier test would otherwise answer Get here and hide a failed
        // load.
        TestConfig::ClearMap();
        TypedRow::ClearMap();
    }
    void TearDown() override
    {
        // The singletons go first, while the assets folder they were used with is still set.
        SingletonRegistry::ResetAll();
        engine::AppFolders::SetAssets(oldAssets_);
        EngineFixture::TearDown();
    }
    std::string oldAssets_;
};

TEST_F(ConfigManagerTest, TheShippedJsonSampleLoadsAsTestConfigRows)
{
    engine::LogCapture log;
    auto rows = ConfigManager::Instance().Load<TestConfig>("Config/Json/Config/TestConfig");
    // The result is tested before use, since a table that cannot be read gives no list at all,
    // which is not the same as an empty one.
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->value3, "blue");
    EXPECT_EQ(TestConfig::Get("2")->name, "sample two");
    EXPECT_EQ(TestConfig::Get("2")->value2, "");
    EXPECT_EQ(log.Count(Level::Warning) + log.Count(Level::Error), 0) << log.Text();

    // The bulk load reads the same folder; the rows register again under their keys.
    TestConfig::ClearMap();
    // The map was emptied just above, so the answer to Get("1") must come from this bulk load and
    // not from the first one.
    ConfigManager::Instance().Load();
    EXPECT_EQ(ConfigManager::Instance().files.size(), 1u);
    EXPECT_EQ(TestConfig::Get("1")->value1, "red");
}

TEST_F(ConfigManagerTest, TheShippedXmlSampleGivesTheSameRows)
{
    const std::string text = ReadFile(std::string(RINGSHOT_SOURCE_DIR) + "/assets/Config/Xml/TestConfig.xml");
    // This step gives only maps of text, with 0 choosing XML; no row is made or registered until
    // ParseToInstance takes one of them.
    const auto maps = ConfigManager::ParseData2Maps(text, 0);
    ASSERT_EQ(maps.size(), 2u);
    // Each map carries its class name under this key beside the columns, and ParseToInstance uses
    // it to choose the class.
    EXPECT_EQ(*Config::FindEntry(maps[0], "classKey"), "TestConfig");
    auto row = ConfigManager::ParseToInstance<TestConfig>(maps[1]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value3, "right");
    EXPECT_EQ(TestConfig::Get("1"), nullptr); // only the row made
}

TEST_F(ConfigManagerTest, MissingOrEscapingResourcesGiveNoRows)
{
    engine::LogCapture log;
    EXPECT_FALSE(ConfigManager::Instance().Load<TestConfig>("Config/Json/Config/NoSuchTable"));
    EXPECT_TRUE(log.Contains(Level::Error, "没有读取到文件:Config/Json/Config/NoSuchTable"));
    // A path that climbs out of the assets folder must give no rows, just like a missing table.
    EXPECT_FALSE(ConfigManager::Instance().Load<TestConfig>("../../etc/passwd"));
}

struct TableCase
{
    const char* name;
    const char* text;
    int fileType; // 0 XML, 1 JSON
    std::vector<std::string> ids; // rows made, in order
    const char* logged; // a line that must be logged; null: no warning or error
};

// The ids and the log line together tell how far a row got. A row without an id is skipped,
// leaving {"2"}, while a row with an empty id is logged with the same line but still made, giving
// {""}. In the second case the number 2 is not a text, so its row goes and rows 1 and 3 stay.
// Broken text, in contrast, gives no rows whatever part of it was readable.
const TableCase kTables[] = {
    {"DataMapsAsAnObjectGivesNoRowsAndNoError", R"({"class_name":"TestConfig","dataMaps":{"id":"1"}})", 1, {}, nullptr},
    {"NonTextMemberSkipsOnlyItsRow",
     R"({"class_name":"TestConfig","dataMaps":[{"id":"1"},{"id":2},{"id":"3"}]})", 1, {"1", "3"}, "not a text; row skipped"},
    {"KeysMatchPropertiesIgnoringCase", R"({"class_name":"TestConfig","dataMaps":[{"ID":"7","VALUE1":"x"}]})", 1, {"7"}, nullptr},
    {"UnknownClassGivesNoRow", R"({"class_name":"Nope","dataMaps":[{"id":"1"}]})", 1, {}, "not find the sub class[Nope] in [BaseConfig]"},
    {"ARowWithoutIdIsSkipped", R"({"class_name":"TestConfig","dataMaps":[{"value1":"x"},{"id":"2"}]})", 1, {"2"}, "[TestConfig]类配置id不能为null"},
    {"AnEmptyIdIsStoredWithAnError", R"({"class_name":"TestConfig","dataMaps":[{"id":""}]})", 1, {""}, "[TestConfig]类配置id不能为null"},
    {"NotJson", R"({"class_name":)", 1, {}, "table text is not JSON"},
    {"NoClassName", R"({"dataMaps":[]})", 1, {}, "needs a text \"class_name\""},
    {"XmlRowsAreChildElements", R"(<r><TestConfig id="4" value1="a"/><TestConfig id="5"/></r>)", 0, {"4", "5"}, nullptr},
    {"XmlOfAnotherClassIsNotATestConfig", R"(<r><TypedRow id="4"/><TestConfig id="6"/></r>)", 0, {"6"}, "row class TypedRow is not a TestConfig"},
    {"BrokenXml", R"(<r><TestConfig id="4"></r>)", 0, {}, "table text is not XML"},
};

class ConfigTables : public ConfigManagerTest, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(ConfigTables, MakeTheReadableRowsAndLogTheRest)
{
    const TableCase& c = GetParam();
    engine::LogCapture log;
    std::vector<std::string> ids;
    for (const auto& map : ConfigManager::ParseData2Maps(c.text, c.fileType))
    {
        // A refused row comes back as null. This is where a TypedRow element is turned away,
        // although it was a well-formed map.
        if (auto row = ConfigManager::ParseToInstance<TestConfig>(map))
        {
            ids.push_back(row->id);
        }
    }
    EXPECT_EQ(ids, c.ids);
    if (c.logged == nullptr)
    {
        EXPECT_EQ(log.Count(Level::Warning) + log.Count(Level::Error), 0) << log.Text();
    }
    else
    {
        // The level is left open here, because some of these lines are warnings and others errors.
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigTables, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigManagerTest, DuplicateKeysReplaceWithAWarningAndLookupsWarnExceptForZero)
{
    engine::LogCapture log;
    // Both rows have the key 1, and the later one replaces the earlier.
    ConfigManager::ParseToInstances(R"({"class_name":"TestConfig","dataMaps":[{"id":"1","value1":"old"},{"id":"1","value1":"new"}]})");
    EXPECT_EQ(TestConfig::Get("1")->value1, "new");
    EXPECT_TRUE(log.Contains(Level::Warning, "配置表TestConfig中发现重复key:1,已经被新的value覆盖"));

    // Clearing removes the duplicate warning, so the count of 0 below speaks for the lookup alone.
    log.Clear();
    // The key "0" finds nothing but stays quiet, while any other missing key, such as "9", is
    // worth a warning.
    EXPECT_EQ(TestConfig::GetBase("0"), nullptr);
    EXPECT_EQ(log.Count(Level::Warning), 0);
    EXPECT_EQ(TestConfig::GetBase("9"), nullptr);
    EXPECT_TRUE(log.Contains(Level::Warning, "id = 9 不存在TestConfig"));
    // A row of another class under the same key is not handed out as a TestConfig.
    ConfigManager::ParseToInstances(R"({"class_name":"TypedRow","dataMaps":[{"id":"1"}]})");
    EXPECT_NE(TypedRow::Get("1"), nullptr);
    EXPECT_EQ(TestConfig::Get("1")->value1, "new");
}

TEST_F(ConfigManagerTest, AValueThatDoesNotParseDropsItsRowWithTheLoaderLine)
{
    engine::LogCapture log;
    // One bad value costs the whole row: "x1" is not a number, so row 1 is dropped. Row 2 shows
    // the forgiving side: " 12 " is trimmed to 12, "0" is false and the blank part in "4, ,5" is
    // passed over. Columns not named keep their defaults.
    auto rows = ConfigManager::ParseToInstances<TypedRow>(
        R"({"class_name":"TypedRow","dataMaps":[{"id":"1","count":"x1"},{"id":"2","count":" 12 ","speed":"1.5","on":"0","at":"1,2,3","ids":"4, ,5"}]})");
    ASSERT_EQ(rows.size(), 1u);
    const TypedRow& row = *rows[0];
    EXPECT_EQ(row.count, 12);
    EXPECT_EQ(row.speed, 1.5f);
    EXPECT_FALSE(row.on);
    EXPECT_EQ(row.at, glm::vec3(1, 2, 3));
    EXPECT_EQ(row.ids, (std::vector<int>{4, 5}));
    EXPECT_TRUE(log.Contains(Level::Error, "读取配置失败 class = TypedRow,id = 1,key = count,value = x1")) << log.Text();
    // The dropped row must be missing from the class map too, not just from the returned list.
    EXPECT_EQ(TypedRow::Get("1"), nullptr);
}

struct ParseCase
{
    const char* name;
    // The parse is wrapped in a function so that it runs inside the test, after the log capture
    // has started, and not while the table is being built.
    std::function<bool()> check;
    // A line that must be logged; null demands that there be no error, but a warning would pass.
    const char* logged;
};

// A refused text gives an empty result, which is neither equal to a value nor true, so "== false"
// for a bool demands a real false. Vectors have two kinds of failure: "1,2" has the wrong number
// of parts and gives a zero vector with an error, while "1,x,3" has a bad number and gives
// nothing. Lists pass over blank parts, but one bad part refuses the whole list.
const ParseCase kParses[] = {
    {"IntTrimmedAndSigned", [] { return VoExtension::StringExtension::ParseValue<int>(" +3 ") == 3; }, nullptr},
    {"IntRejectsLetters", [] { return !VoExtension::StringExtension::ParseValue<int>("3a"); }, nullptr},
    {"IntRejectsAnEmptyText", [] { return !VoExtension::StringExtension::ParseValue<int>(""); }, nullptr},
    {"IntRejectsOverflow", [] { return !VoExtension::StringExtension::ParseValue<int>("99999999999"); }, nullptr},
    {"FloatWithAPoint", [] { return VoExtension::StringExtension::ParseValue<float>("-0.25") == -0.25f; }, nullptr},
    {"FloatRejectsAComma", [] { return !VoExtension::StringExtension::ParseValue<float>("0,25"); }, nullptr},
    {"DoubleInExponentForm", [] { return VoExtension::StringExtension::ParseValue<double>("1e3") == 1000.0; }, nullptr},
    {"BoolIsFalseOnlyForZero", [] { return VoExtension::StringExtension::ParseValue<bool>("true") == true && VoExtension::StringExtension::ParseValue<bool>("0") == false; }, nullptr},
    {"TextAsItIs", [] { return VoExtension::StringExtension::ParseValue<std::string>(" a b ") == std::string(" a b "); }, nullptr},
    {"Vector3", [] { return VoExtension::StringExtension::ParseValue<glm::vec3>("1,2,3") == glm::vec3(1, 2, 3); }, nullptr},
    {"Vector3Zero", [] { return XmlTypes::ParseBinder::ParseVector3("0") == glm::vec3(0.0f); }, nullptr},
    {"Vector3OfTwoPartsIsZeroWithAnError", [] { return XmlTypes::ParseBinder::ParseVector3("1,2") == glm::vec3(0.0f); }, "parse to Vector3 error 1,2"},
    {"Vector3WithALetterDoesNotParse", [] { return !XmlTypes::ParseBinder::ParseVector3("1,x,3"); }, nullptr},
    {"ListSkipsBlankParts", [] { return VoExtension::StringExtension::ParseValue<std::vector<int>>("4, ,5") == std::vector<int>{4, 5}; }, nullptr},
    {"ListOfABlankTextIsEmpty", [] { return VoExtension::StringExtension::ParseValue<std::vector<int>>("  ") == std::vector<int>{}; }, nullptr},
    {"ListWithABadPartDoesNotParse", [] { return !VoExtension::StringExtension::ParseValue<std::vector<int>>("4,x"); }, nullptr},
    {"EnumHasNoParseAndGivesTheDefault", [] { return VoExtension::StringExtension::ParseValue<Colour>("Blue") == Colour{}; }, nullptr},
};

class TextParsing : public ConfigManagerTest, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(TextParsing, ReadsSupportedTypesAndRefusesBadNumbers)
{
    engine::LogCapture log;
    EXPECT_TRUE(GetParam().check());
    if (GetParam().logged != nullptr)
    {
        EXPECT_TRUE(log.Contains(GetParam().logged)) << log.Text();
    }
    else
    {
        EXPECT_EQ(log.Count(Level::Error), 0) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextParsing, ::testing::ValuesIn(kParses),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetCase
{
    const char* name;
    const char* property;
    const char* value;
    // 1 when the property was set, -1 when it was refused.
    int answer;
    // Looks at the row after the attempt; for refused values it mostly confirms that the default
    // is still there.
    std::function<bool(const TypedRow&)> check;
    const char* logged;
};

// These rules differ from ParseValue: "true" is refused for a bool, a member name sets an enum,
// and zeros are dropped from int lists, so "1, 0 ,2" gives {1, 2}. In the vector list, '#' gives
// five parts: "1,2,3" is kept, "0" and the blank are dropped, "4,5,6,7" is cut to its first three
// numbers, and "8,9" is dropped for being too short.
const SetCase kSets[] = {
    {"BoolFromAnInteger", "on", "2", 1, [](const TypedRow& r) { return r.on; }, nullptr},
    {"BoolTextTrueFails", "on", "true", -1, [](const TypedRow& r) { return !r.on; }, "cannot take \"true\""},
    {"EnumByExactName", "colour", "Blue", 1, [](const TypedRow& r) { return r.colour == Colour::Blue; }, nullptr},
    {"EnumOtherCaseIsNotAMember", "colour", "blue", -1, [](const TypedRow& r) { return r.colour == Colour::Red; }, "枚举LoaderTest::Colour 没有值blue"},
    {"VectorListSplitsAtHash", "points", "1,2,3#0# #4,5,6,7#8,9", 1, [](const TypedRow& r) { return r.points == std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}; }, nullptr},
    {"IntListDropsZeros", "ids", "1, 0 ,2", 1, [](const TypedRow& r) { return r.ids == std::vector<int>{1, 2}; }, nullptr},
    {"IntListWithALetterFails", "ids", "1,b", -1, [](const TypedRow& r) { return r.ids.empty(); }, "\"b\" is not a int"},
    {"NameIgnoresCase", "COUNT", "5", 1, [](const TypedRow& r) { return r.count == 5; }, nullptr},
    {"MissingProperty", "nothing", "5", -1, [](const TypedRow&) { return true; }, "Property [nothing] function not exist in class LoaderTest::TypedRow"},
    {"EmptyValue", "count", "", -1, [](const TypedRow& r) { return r.count == 0; }, "key = count value =  is null叫策划填写配置"},
    {"StaticProperty", "shared", "9", 1, [](const TypedRow&) { return TypedRow::shared == 9; }, nullptr},
    {"NumberThatDoesNotParse", "speed", "fast", -1, [](const TypedRow& r) { return r.speed == 0.0f; }, "cannot take \"fast\""},
};

class TableFiller : public ConfigManagerTest, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(TableFiller, SetsByItsOwnRules)
{
    const SetCase& c = GetParam();
    // The static must start at 0, so that the 9 expected by StaticProperty can only come from this
    // call and does not linger from another case.
    TypedRow::shared = 0;
    TypedRow row;
    engine::LogCapture log;
    EXPECT_EQ(XmlTypes::String2Instance::Set(row, c.property, c.value), c.answer) << log.Text();
    EXPECT_TRUE(c.check(row));
    // A null here means that the log is not checked at all, unlike in the parsing tests.
    if (c.logged != nullptr)
    {
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableFiller, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigManagerTest, Table2InstanceMakesAFilledObject)
{
    // The class is known only at run time here, so the object comes back through a base pointer
    // and needs the cast below.
    auto made = XmlTypes::String2Instance::Table2Instance(std::type_index(typeid(TestConfig)), {{"id", "3"}, {"value2", "v"}});
    // The cast pointer is borrowed; the object lives as long as the owner returned above.
    auto* row = dynamic_cast<TestConfig*>(made.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, "3");
    EXPECT_EQ(row->value2, "v");
}

} // namespace
