/*
 * Checks the registry that lets components be created, filled from JSON and called by name. The
 * fixture registers Gadget with its fields and methods, and FancyGadget on top of it as its base;
 * PlainGadget stays unregistered to test the fallback to a base. Field tests read JSON into an
 * object and then look at its values and the warnings logged. Method tests make calls by name and
 * read back what each method wrote into the object's own record.
 */
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::TypeRegistry;

namespace
{
// The values skip 1, so reading 2 as On shows that the JSON number is the enum's value and not its
// position.
enum class Mode
{
    Off = 0,
    On = 2,
};

// Has one field for each supported kind of value. The defaults matter: a rejected JSON value must
// leave them in place, so the checks compare against count 1, speed 1 and a white tint.
class Gadget : public engine::Component
{
public:
    bool flag = false;
    int count = 1;
    Mode mode = Mode::Off;
    float speed = 1.0f;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    std::vector<int> steps;
    std::vector<std::string> words;

    // Not registered as a field; the methods below append to it so that a test can see which ran,
    // in what order and with what argument.
    std::vector<std::string> heard;
    void Ping() { heard.push_back("ping"); }
    void Say(const std::string& text) { heard.push_back("say:" + text); }
    void Count(int n) { heard.push_back("count:" + std::to_string(n)); }
};

class FancyGadget : public Gadget
{
public:
    float extra = 0.0f;
    void Fancy() { heard.push_back("fancy"); }
};

// Not registered itself: found through its registered base.
class PlainGadget : public Gadget
{
};

// Registers the types again before each test. Because registering replaces an entry, this also
// restores the full Gadget after the test that cuts it down to one field.
class TypeRegistryTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        TypeRegistry::Register<Gadget>("Gadget")
            .Field("flag", &Gadget::flag)
            .Field("count", &Gadget::count)
            .Field("mode", &Gadget::mode)
            .Field("speed", &Gadget::speed)
            .Field("label", &Gadget::label)
            .Field("offset", &Gadget::offset)
            .Field("tint", &Gadget::tint)
            .Field("steps", &Gadget::steps)
            .Field("words", &Gadget::words)
            .Method("Ping", &Gadget::Ping)
            .Method("Say", &Gadget::Say)
            .Method("Count", &Gadget::Count);
        // Naming the base is what makes Gadget's fields and methods reachable through FancyGadget;
        // only its own additions are listed here.
        TypeRegistry::Register<FancyGadget>("FancyGadget")
            .Base<Gadget>()
            .Field("extra", &FancyGadget::extra)
            .Method("Fancy", &FancyGadget::Fancy);
    }
};

// Field values are read from template JSON; references are covered by the template tests.
class NoReferences : public engine::ReferenceContext
{
public:
    // ReadFields needs a context for references, but no field here holds one, so every lookup
    // gives nothing.
    engine::SceneObject* ResolveObject(const nlohmann::json&) const override { return nullptr; }
    engine::ComponentTarget ResolveComponent(const nlohmann::json&) const override { return {}; }
    nlohmann::json WriteObject(const engine::SceneObject*) const override { return nullptr; }
    nlohmann::json WriteComponent(const engine::Component*) const override { return nullptr; }
};

TEST_F(TypeRegistryTest, FieldsReadTheirJsonForms)
{
    struct Case
    {
        const char* fields;
        // A plain function pointer, so the checks in the table cannot capture anything and judge
        // only the gadget they are given.
        bool (*check)(const Gadget&);
        int warnings;
    };
    // A whole number written as 4.0 is accepted for an int, while 2.5 is refused rather than
    // rounded. A colour given as three numbers gets an alpha of 1. The case with four wrong fields
    // expects four warnings, one for each.
    const Case cases[] = {
        {R"({"flag": true, "count": 7, "speed": 2.5, "label": "hi"})",
         [](const Gadget& g) { return g.flag && g.count == 7 && g.speed == 2.5f && g.label == "hi"; }, 0},
        {R"({"speed": 3})", [](const Gadget& g) { return g.speed == 3.0f; }, 0},
        {R"({"count": 4.0, "mode": 2})", [](const Gadget& g) { return g.count == 4 && g.mode == Mode::On; }, 0},
        {R"({"offset": [1, 2, 3], "tint": "#FF000080"})",
         [](const Gadget& g) {
             // The last two hex digits are the alpha: 80 is 128, so it becomes 128/255, about
             // 0.502, and is compared with a tolerance.
             return g.offset == glm::vec3(1, 2, 3) && g.tint.r == 1.0f && g.tint.g == 0.0f &&
                    std::abs(g.tint.a - 128.0f / 255.0f) < 1e-6f;
         },
         0},
        {R"({"tint": [0.5, 0.5, 0.5]})", [](const Gadget& g) { return g.tint == glm::vec4(0.5f, 0.5f, 0.5f, 1.0f); }, 0},
        {R"({"steps": [1, 2, 3], "words": ["a", "b"]})",
         [](const Gadget& g) { return g.steps == std::vector<int>{1, 2, 3} && g.words.size() == 2; }, 0},
        // Wrong forms keep the value and say so once per field.
        {R"({"count": "seven", "speed": null, "offset": [1, 2], "tint": "#GG0000"})",
         [](const Gadget& g) { return g.count == 1 && g.speed == 1.0f && g.offset == glm::vec3(0.0f) && g.tint == glm::vec4(1.0f); },
         4},
        {R"({"count": 2.5})", [](const Gadget& g) { return g.count == 1; }, 1},
        // Unknown keys are left for the Deserialize hook, silently.
        {R"({"rect": [0, 0, 10, 10]})", [](const Gadget& g) { return g.count == 1; }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        // A new gadget and a new capture for each case, so neither values nor warnings carry over
        // from the one before.
        Gadget gadget;
        LogCapture log;
        TypeRegistry::ReadFields(gadget, nlohmann::json::parse(c.fields), NoReferences());
        EXPECT_TRUE(c.check(gadget));
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << log.Text();
    }
}

TEST_F(TypeRegistryTest, MethodsAreCalledByName)
{
    engine::SceneObject* object = engine::Scene::Current().CreateObject("o");
    FancyGadget* fancy = object->AddComponent<FancyGadget>();
    PlainGadget* plain = object->AddComponent<PlainGadget>();

    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Fancy"));
    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Ping")); // from the base
    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Say", std::string("go")));
    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Say")); // no argument: an empty text
    // The argument is passed on in the type the method takes, here an int. A method that takes
    // none, like Ping below, ignores whatever is given.
    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Count", 3));
    EXPECT_TRUE(TypeRegistry::Call(*fancy, "Ping", std::string("ignored")));
    EXPECT_EQ(fancy->heard, (std::vector<std::string>{"fancy", "ping", "say:go", "say:", "count:3", "ping"}));

    // PlainGadget has no entry of its own, so the call is resolved through its registered base.
    EXPECT_TRUE(TypeRegistry::Call(*plain, "Ping"));
    EXPECT_EQ(plain->heard, (std::vector<std::string>{"ping"}));

    LogCapture log;
    EXPECT_FALSE(TypeRegistry::Call(*plain, "Missing"));
    // An unknown method is reported only as an info line, whereas an unknown type name given to
    // Create is an error.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(TypeRegistryTest, TypesAreMadeByNameAndInheritFields)
{
    auto made = TypeRegistry::Create("FancyGadget");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<FancyGadget*>(made.get()), nullptr);
    // One read fills both levels: count belongs to Gadget and extra to FancyGadget.
    TypeRegistry::ReadFields(*made, nlohmann::json::parse(R"({"count": 9, "extra": 1.5})"), NoReferences());
    EXPECT_EQ(static_cast<FancyGadget&>(*made).count, 9);
    EXPECT_EQ(static_cast<FancyGadget&>(*made).extra, 1.5f);
    EXPECT_EQ(made->TypeName(), "FancyGadget");

    LogCapture log;
    EXPECT_EQ(TypeRegistry::Create("NoSuchType"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Registering again replaces the old entry instead of adding its fields twice.
    TypeRegistry::Register<Gadget>("Gadget").Field("count", &Gadget::count);
    // Gadget had nine fields from the fixture; exactly one now shows that the old list is gone,
    // not extended.
    EXPECT_EQ(TypeRegistry::Fields(*TypeRegistry::Find("Gadget")).size(), 1u);
}

} // namespace
