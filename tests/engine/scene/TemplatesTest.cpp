/*
 * Writes small JSON templates into a temporary assets folder, builds scene trees from them and
 * checks the result object by object. One test component carries several kinds of reference field,
 * so a single template shows how written paths turn into pointers and handles. The tests cover
 * nested templates with overrides, broken input, scene documents with several roots, and cloning a
 * tree changed at run time. A test must write its files before instantiating, because the fixture
 * itself puts none in the folder.
 */
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::ObjectRef;
using engine::Scene;
using engine::SceneObject;
using engine::Templates;

namespace
{
// Holds references as raw pointers, as handles and in a list, so one instance covers these forms
// of lookup. targetSetAtCreate and enables are left unregistered: they record what the hooks saw
// and are not filled from a template.
class Link : public engine::Component
{
public:
    float speed = 0.0f;
    SceneObject* target = nullptr;
    ObjectRef targetRef;
    engine::Transform* targetTransform = nullptr;
    Link* peer = nullptr;
    engine::Handle<Link> peerHandle;
    std::vector<ObjectRef> many;
    std::string note; // kept by the Serialize / Deserialize hooks, not a registered field

    bool targetSetAtCreate = false;
    int enables = 0;

    void OnCreate() override { targetSetAtCreate = target != nullptr; }
    void OnEnable() override { ++enables; }
    void Deserialize(const nlohmann::json& fields) override
    {
        // A missing or non-string note leaves the current value, so templates may leave it out.
        if (auto value = fields.find("note"); value != fields.end() && value->is_string())
        {
            note = value->get<std::string>();
        }
    }
    void Serialize(nlohmann::json& fields) const override { fields["note"] = note; }
};

// The strings are the names used in templates: the type name in "type" and after #, the field
// names as keys under "fields".
void RegisterLink()
{
    engine::TypeRegistry::Register<Link>("Link")
        .Field("speed", &Link::speed)
        .Field("target", &Link::target)
        .Field("targetRef", &Link::targetRef)
        .Field("targetTransform", &Link::targetTransform)
        .Field("peer", &Link::peer)
        .Field("peerHandle", &Link::peerHandle)
        .Field("many", &Link::many);
}

class TemplatesTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        RegisterLink();
        engine::AppFolders::SetAssets(assets_.Path());
    }
    void TearDown() override
    {
        // assets_ is a member and outlives TearDown(), so the base tears down while the folder
        // object still exists.
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets("");
    }
    void Write(const std::string& name, const std::string& text)
    {
        // A fatal assertion here only leaves Write(); it marks the test failed, but the calling
        // test carries on.
        ASSERT_TRUE(engine::Files::WriteAllText(assets_ / name, text));
    }

    TempFolder assets_;
};

// References start at Arc's own root: Tip is its child, and #Link with no path before it means the
// Link on the same object.
const char* kArc = R"({
  "name": "Arc", "layer": 3,
  "components": [ { "type": "Link", "fields": { "speed": 1, "target": "Tip", "peer": "#Link", "note": "arc" } } ],
  "children": [ { "name": "Tip", "position": [0, 2, 0] } ]
})";

// Paths start at Ring, even those written as overrides for a nested instance. Arcs/Arc2#Link names
// a component by type, while peerHandle gives only the object and the field's type picks the Link.
// Arc1 overrides fields of the inner template; Arc2 only adds a child.
const char* kRing = R"({
  "name": "Ring", "position": [1, 0, 0], "rotation": [0, 0, 90],
  "components": [ { "type": "Link", "fields": {
      "target": "Hub", "targetRef": "Arcs/Arc1/Tip", "targetTransform": "Hub", "peer": "Arcs/Arc2#Link",
      "peerHandle": "Arcs/Arc1", "many": ["Hub", "", "Arcs"] } } ],
  "children": [
    { "name": "Hub", "active": false },
    { "name": "Arcs", "children": [
        { "template": "Arc", "name": "Arc1", "position": [0, 1, 0],
          "fields": { "Link": { "speed": 5, "target": "Hub" } } },
        { "template": "Arc", "name": "Arc2", "children": [ { "name": "Extra" } ] } ] } ]
})";

TEST_F(TemplatesTest, NestedTemplatesResolveTheirReferencesAsPaths)
{
    Write("Prefab/Arc.json", kArc);
    Write("Prefab/Ring.json", kRing);
    SceneObject* holder = Scene::Current().CreateObject("holder");
    LogCapture log;
    SceneObject* ring = Templates::Instantiate("Ring", holder);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Text();
    EXPECT_EQ(ring->Parent(), holder);

    SceneObject* hub = ring->FindPath("Hub");
    SceneObject* arc1 = ring->FindPath("Arcs/Arc1");
    SceneObject* arc2 = ring->FindPath("Arcs/Arc2");
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(arc1, nullptr);
    ASSERT_NE(arc2, nullptr);
    EXPECT_FALSE(hub->ActiveSelf());
    EXPECT_EQ(arc1->Layer(), 3);
    EXPECT_NE(arc2->FindChild("Extra"), nullptr);
    // Children added by the outer template go after those of the inner one, so Tip keeps index 0.
    EXPECT_EQ(arc2->FindChild("Tip")->GetSiblingIndex(), 0);

    const Link* ringLink = ring->GetComponent<Link>();
    EXPECT_EQ(ringLink->target, hub);
    // This Tip comes from Arc's own template, so Ring's references can only be resolved once the
    // nested instances have been built.
    EXPECT_EQ(ringLink->targetRef.Get(), arc1->FindChild("Tip"));
    EXPECT_EQ(ringLink->targetTransform, &hub->GetTransform());
    EXPECT_EQ(ringLink->peer, arc2->GetComponent<Link>());
    EXPECT_EQ(ringLink->peerHandle.Get(), arc1->GetComponent<Link>());
    ASSERT_EQ(ringLink->many.size(), 3u);
    EXPECT_EQ(ringLink->many[1].Get(), ring);

    // The outer template's overrides win, with its own paths; the other instance keeps the inner ones.
    const Link* arc1Link = arc1->GetComponent<Link>();
    EXPECT_EQ(arc1Link->speed, 5.0f);
    // The override wrote Hub, a path that exists from Ring's root but not from Arc1. peer was not
    // overridden, so the inner #Link still leads to the component itself.
    EXPECT_EQ(arc1Link->target, hub);
    EXPECT_EQ(arc1Link->peer, arc1Link);
    EXPECT_EQ(arc1Link->note, "arc");
    const Link* arc2Link = arc2->GetComponent<Link>();
    EXPECT_EQ(arc2Link->speed, 1.0f);
    EXPECT_EQ(arc2Link->target, arc2->FindChild("Tip"));

    // Every field is in place before OnCreate; OnEnable follows once.
    EXPECT_TRUE(arc1Link->targetSetAtCreate);
    EXPECT_EQ(arc1Link->enables, 1);

    // Local values of the instance root, under its parent.
    const glm::vec3 tip = arc1->FindChild("Tip")->GetTransform().Position();
    EXPECT_NEAR(tip.x, 1.0f - 3.0f, 1e-4f); // the ring's 90 degree turn maps local +Y to world -X
    EXPECT_NEAR(tip.y, 0.0f, 1e-4f);
}

TEST_F(TemplatesTest, BadTemplatesLogAndGiveNull)
{
    // built tells whether a root comes back at all. A root file that is missing or unreadable
    // gives null; a faulty child, type or reference is logged and the rest of the tree is kept.
    struct Case
    {
        const char* name;
        const char* file; // written as Prefab/<name>.json unless null
        bool built;
        const char* expectedLine;
    };
    const Case cases[] = {
        {"Missing", nullptr, false, "Prefab/Missing asset == null pls check the path"},
        {"Broken", "{ \"name\": ", false, "not a JSON object"},
        {"Loop", R"({"name": "Loop", "children": [ {"template": "Loop"} ]})", true, "includes itself"},
        {"HasMissingChild", R"({"name": "H", "children": [ {"template": "Gone"}, {"name": "Kept"} ]})", true,
         "Prefab/Gone asset == null pls check the path"},
        {"UnknownType", R"({"name": "U", "components": [ {"type": "NoSuchThing"} ]})", true, "NoSuchThing"},
        {"BadReference", R"({"name": "B", "components": [ {"type": "Link", "fields": {"target": "No/Where"}} ]})", true,
         "No/Where"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.file != nullptr)
        {
            Write(std::string("Prefab/") + c.name + ".json", c.file);
        }
        LogCapture log;
        SceneObject* built = Templates::Instantiate(c.name);
        EXPECT_EQ(built != nullptr, c.built);
        EXPECT_TRUE(log.Contains(c.expectedLine)) << log.Text();
    }
    // The rows share one scene, so the partial trees are still here to inspect. Loop lost its only
    // child, and H kept one of two.
    SceneObject* loop = Scene::Current().FindObject("Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->ChildCount(), 0);
    SceneObject* partial = Scene::Current().FindObject("H");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->ChildCount(), 1);
}

TEST_F(TemplatesTest, SceneDocumentsMayHoldSeveralRoots)
{
    Write("Scene/main.json", R"({"objects": [ {"name": "First"}, {"name": "Second", "scale": 2} ]})");
    // The first root is returned, and the second is read back through the scene. A single number
    // for scale sets all three axes.
    SceneObject* first = Templates::InstantiateAsset("Scene/main.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "First");
    EXPECT_EQ(Scene::Current().RootCount(), 2);
    EXPECT_EQ(Scene::Current().GetRoot(1)->GetTransform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(TemplatesTest, SlashReferencesReachAcrossTheRootsOfTheirOwnDocument)
{
    // "Old" is a root of the scene, but not of the document, so "/Old" must not find it.
    Scene::Current().CreateObject("Old");
    Write("Prefab/Arc.json", kArc);
    // Main comes before Panels, so /Panels/Dev points at a root listed later; it resolves only if
    // references wait until that root exists. The Arc entry gives no name, so it keeps the
    // template's own, which /Panels/Dev/Arc relies on.
    Write("Scene/main.json", R"({"objects": [
      {"name": "Main", "components": [ {"type": "Link", "fields": {
          "target": "/Panels/Dev", "peer": "/Panels/Dev/Arc#Link", "targetRef": "/Panels",
          "many": ["/Old", "/Panels/Nowhere", "Dev", "/"]}} ]},
      {"name": "Panels", "children": [ {"name": "Dev", "active": false, "children": [
          {"template": "Arc", "fields": {"Link": {"target": "/Main"}}} ]} ]}
    ]})");
    LogCapture log;
    SceneObject* main = Templates::InstantiateAsset("Scene/main.json");
    ASSERT_NE(main, nullptr);
    SceneObject* dev = Scene::Current().FindObject("Panels/Dev", true);
    ASSERT_NE(dev, nullptr);

    const Link* link = main->GetComponent<Link>();
    EXPECT_EQ(link->target, dev) << "a later root, inactive";
    EXPECT_EQ(link->peer, dev->FindChild("Arc")->GetComponent<Link>());
    EXPECT_EQ(link->targetRef.Get(), dev->Parent());
    EXPECT_EQ(dev->FindChild("Arc")->GetComponent<Link>()->target, main) << "from inside a nested instance";

    // Outside the document, a missing path, a plain path (still from its own root) and a bare slash.
    ASSERT_EQ(link->many.size(), 4u);
    // Failed entries stay in the list as null rather than being dropped, so the indices still
    // match the template.
    for (const ObjectRef& missing : link->many)
    {
        EXPECT_EQ(missing.Get(), nullptr);
    }
    // Searched with the quotes, because a bare slash would match any path in the log.
    for (const char* written : {"\"/Old\"", "\"/Panels/Nowhere\"", "\"Dev\"", "\"/\""})
    {
        EXPECT_TRUE(log.Contains(written)) << written << "\n" << log.Text();
    }
    // Four misses, four warnings: the references that resolved added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4) << log.Text();
}

TEST_F(TemplatesTest, ClonesRemapReferencesInsideTheCopy)
{
    Write("Prefab/Arc.json", kArc);
    Write("Prefab/Ring.json", kRing);
    SceneObject* outside = Scene::Current().CreateObject("outside");
    Link* outsideLink = outside->AddComponent<Link>();
    SceneObject* ring = Templates::Instantiate("Ring");
    ASSERT_NE(ring, nullptr);
    Link* ringLink = ring->GetComponent<Link>();
    // The tree is changed after instantiation, so the copy can only match if it is taken from the
    // live objects and not from Ring.json again.
    ringLink->many.push_back(ObjectRef(outside));
    ringLink->note = "changed at run time";
    ring->FindPath("Arcs/Arc2")->GetComponent<Link>()->peer = outsideLink;
    ring->FindPath("Arcs/Arc1")->GetComponent<Link>()->SetEnabled(false);

    LogCapture log;
    SceneObject* copy = Templates::Clone(*ring);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    ASSERT_NE(copy, ring);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), ring->GetTransform().LocalPosition());
    EXPECT_FALSE(copy->FindPath("Hub")->ActiveSelf());

    const Link* copyLink = copy->GetComponent<Link>();
    ASSERT_NE(copyLink, ringLink);
    // References are checked against the copy's own object at the same path; a plain copy of the
    // pointers would still lead into ring.
    EXPECT_EQ(copyLink->target, copy->FindPath("Hub"));
    EXPECT_EQ(copyLink->targetRef.Get(), copy->FindPath("Arcs/Arc1/Tip"));
    EXPECT_EQ(copyLink->targetTransform, &copy->FindPath("Hub")->GetTransform());
    EXPECT_EQ(copyLink->peer, copy->FindPath("Arcs/Arc2")->GetComponent<Link>());
    EXPECT_EQ(copyLink->peerHandle.Get(), copy->FindPath("Arcs/Arc1")->GetComponent<Link>());
    ASSERT_EQ(copyLink->many.size(), 4u);
    EXPECT_EQ(copyLink->many[1].Get(), copy);
    EXPECT_EQ(copyLink->many[3].Get(), outside); // outside the tree: the same object
    // note is not a registered field, so it reaches the copy through the Serialize() and
    // Deserialize() pair.
    EXPECT_EQ(copyLink->note, "changed at run time");
    EXPECT_EQ(copy->FindPath("Arcs/Arc2")->GetComponent<Link>()->peer, outsideLink);
    EXPECT_FALSE(copy->FindPath("Arcs/Arc1")->GetComponent<Link>()->Enabled());
    // enables is not carried over; the copy counts its own single OnEnable().
    EXPECT_EQ(copyLink->enables, 1);

    // The original is untouched.
    EXPECT_EQ(ringLink->target, ring->FindPath("Hub"));
}

TEST_F(TemplatesTest, InstantiatedObjectsMayBeDestroyedAndInstantiatedAgain)
{
    Write("Prefab/Arc.json", kArc);
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* arc = Templates::Instantiate("Arc");
        ASSERT_NE(arc, nullptr);
        Scene::Current().Destroy(arc);
        // Destroyed objects leave the scene at the end of a frame, so the final count of 0 depends
        // on this step.
        Step();
    }
    EXPECT_EQ(Scene::Current().ObjectCount(), 0u);
    EXPECT_TRUE(Templates::Exists("Arc"));
    EXPECT_FALSE(Templates::Exists("Nothing"));
}

} // namespace
