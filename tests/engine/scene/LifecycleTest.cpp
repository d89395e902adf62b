/*
 * Runs real scene objects through frames and compares the exact sequence of component hooks with
 * an expected list. A recording component appends to one file-wide log, and a helper empties that
 * log by handing its contents to the test. The first test is table driven: each row builds its
 * objects, the log is emptied, and only what the row's step records is compared. The other tests
 * cover handles and searches while a destroyed tree is still in memory, the loss of a single
 * component, and lookups in the hierarchy.
 */
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Scene;
using engine::SceneObject;

namespace
{
// Shared by all recorders, so the order across objects is kept, not just the order within one. Two
// recorders on one object write the same prefix and cannot be told apart here.
std::vector<std::string> g_calls;

// Records every hook as "<object>.<hook>"; optional actions run inside a hook.
class Recorder : public engine::Component
{
public:
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onEnable;

    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnEnable() override
    {
        Note("enable");
        if (onEnable)
        {
            onEnable(*this);
        }
    }
    void OnDisable() override { Note("disable"); }
    void Update() override
    {
        // The entry goes in before the action runs, so calls the action causes come after it:
        // destroying the object here gives p.update, then p.disable.
        Note("update");
        if (onUpdate)
        {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }

private:
    void Note(const char* hook) { g_calls.push_back(GetObject()->Name() + "." + hook); }
};

class LifecycleTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    static Recorder* Make(const std::string& name, SceneObject* parent = nullptr)
    {
        return Scene::Current().CreateObject(name, parent)->AddComponent<Recorder>();
    }
    // Swaps the log into a local vector, so reading it also empties it and the next call gives
    // only newer entries. Called without using the result, it just discards.
    static std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }
};

using Calls = std::vector<std::string>;

// One row of the table. arrange may run frames and switch objects off, as its calls are discarded;
// act is the step whose hooks are listed in expected.
struct LifecycleCase
{
    const char* name;
    // Builds the objects, then runs the step being checked; only the calls of the step count.
    std::function<void()> arrange;
    std::function<void()> act;
    Calls expected;
};

// Passes true so that inactive objects are found too, which the rows that reactivate p depend on.
// Callers dereference the result directly, so a row must have created the name first.
SceneObject* Obj(const char* name)
{
    return Scene::Current().FindObject(name, true);
}

void Frame()
{
    EngineFixture::Step();
}

// The lambdas are only stored when the table is initialised and run inside the test, so building
// the table touches no scene. arrange and act share no locals, so act finds its objects again by
// name. Without a frame in arrange, a pending start is still due and shows up in the first frame
// of act.
const LifecycleCase kCases[] = {
    {"adding to an active object creates then enables", [] {}, [] { Scene::Current().CreateObject("a")->AddComponent<Recorder>(); },
     {"a.create", "a.enable"}},
    {"adding to an inactive object only creates",
     [] { Scene::Current().CreateObject("a")->SetActive(false); },
     [] { Obj("a")->AddComponent<Recorder>(); }, {"a.create"}},
    {"the first frame starts before it updates", [] { Scene::Current().CreateObject("a")->AddComponent<Recorder>(); }, Frame,
     {"a.start", "a.update", "a.late"}},
    {"start runs once", [] { Scene::Current().CreateObject("a")->AddComponent<Recorder>(); Frame(); }, Frame,
     {"a.update", "a.late"}},
    {"every update comes before every late update",
     [] {
         Scene::Current().CreateObject("a")->AddComponent<Recorder>();
         Scene::Current().CreateObject("b")->AddComponent<Recorder>();
         Frame();
     },
     Frame, {"a.update", "b.update", "a.late", "b.late"}},
    {"deactivating a parent disables parent then children",
     [] {
         SceneObject* p = Scene::Current().CreateObject("p");
         p->AddComponent<Recorder>();
         Scene::Current().CreateObject("c", p)->AddComponent<Recorder>();
     },
     [] { Obj("p")->SetActive(false); }, {"p.disable", "c.disable"}},
    {"activating a parent enables parent then children",
     [] {
         SceneObject* p = Scene::Current().CreateObject("p");
         p->AddComponent<Recorder>();
         Scene::Current().CreateObject("c", p)->AddComponent<Recorder>();
         p->SetActive(false);
     },
     [] { Obj("p")->SetActive(true); }, {"p.enable", "c.enable"}},
    {"a child inactive itself stays disabled when its parent comes back",
     [] {
         // c is switched off by itself before p is. Reactivating p leaves c's own flag false, so
         // p.enable is the only entry.
         SceneObject* p = Scene::Current().CreateObject("p");
         p->AddComponent<Recorder>();
         SceneObject* c = Scene::Current().CreateObject("c", p);
         c->AddComponent<Recorder>();
         c->SetActive(false);
         p->SetActive(false);
     },
     [] { Obj("p")->SetActive(true); }, {"p.enable"}},
    {"an inactive object neither starts nor updates",
     [] { Scene::Current().CreateObject("a")->AddComponent<Recorder>(); Obj("a")->SetActive(false); }, Frame, {}},
    {"a disabled component is skipped and its object still runs the others",
     [] {
         // Both recorders log under the name a. A single set of start, update and late therefore
         // proves that only one of them ran; two would double each entry.
         SceneObject* a = Scene::Current().CreateObject("a");
         a->AddComponent<Recorder>()->SetEnabled(false);
         a->AddComponent<Recorder>();
     },
     Frame, {"a.start", "a.update", "a.late"}},
    {"moving under an inactive parent disables",
     [] {
         Scene::Current().CreateObject("p")->SetActive(false);
         Scene::Current().CreateObject("c")->AddComponent<Recorder>();
     },
     [] { Obj("c")->SetParent(Obj("p")); }, {"c.disable"}},
    {"destroy disables at once and destroys at the end of the frame",
     [] {
         SceneObject* p = Scene::Current().CreateObject("p");
         p->AddComponent<Recorder>();
         Scene::Current().CreateObject("c", p)->AddComponent<Recorder>();
         Frame();
         // p destroys itself in its own update. c then gets no update and neither gets a late
         // update, but both get destroy at the end, parent first.
         Obj("p")->GetComponent<Recorder>()->onUpdate = [](Recorder& r) { Scene::Current().Destroy(r.GetObject()); };
     },
     Frame, {"p.update", "p.disable", "c.disable", "p.destroy", "c.destroy"}},
    {"an object destroyed by an earlier update does not update",
     [] {
         Scene::Current().CreateObject("a")->AddComponent<Recorder>();
         Scene::Current().CreateObject("b")->AddComponent<Recorder>();
         Frame();
         // a comes first in update order, so b is destroyed before its turn: b.update and b.late
         // are missing, while b.disable appears at once between a's two hooks.
         Obj("a")->GetComponent<Recorder>()->onUpdate = [](Recorder&) { Scene::Current().Destroy(Obj("b")); };
     },
     Frame, {"a.update", "b.disable", "a.late", "b.destroy"}},
    {"an object made during an update starts on the next frame",
     [] {
         Scene::Current().CreateObject("a")->AddComponent<Recorder>();
         Frame();
         // Clearing the hook makes it fire once; otherwise the second frame would create another
         // n.
         Obj("a")->GetComponent<Recorder>()->onUpdate = [](Recorder& r) {
             r.onUpdate = nullptr;
             Scene::Current().CreateObject("n")->AddComponent<Recorder>();
         };
     },
     [] {
         // Frame one gives a.update, n.create, n.enable and a.late: n is enabled but not yet
         // updated. Frame two opens with n.start, then both update and both late update.
         Frame();
         Frame();
     },
     {"a.update", "n.create", "n.enable", "a.late", "n.start", "a.update", "n.update", "a.late", "n.late"}},
    {"pause reaches enabled components only",
     [] {
         Scene::Current().CreateObject("a")->AddComponent<Recorder>();
         Scene::Current().CreateObject("b")->AddComponent<Recorder>();
         Obj("b")->SetActive(false);
     },
     [] {
         Scene::Current().BroadcastAppPause(true);
         Scene::Current().BroadcastAppPause(false);
     },
     {"a.pause", "a.resume"}},
    {"clear disables and destroys everything",
     [] { Scene::Current().CreateObject("a")->AddComponent<Recorder>(); }, [] { Scene::Current().Clear(); },
     {"a.disable", "a.destroy"}},
    {"enabling a component again runs enable, not create or start",
     [] {
         Scene::Current().CreateObject("a")->AddComponent<Recorder>();
         Frame();
         Obj("a")->GetComponent<Recorder>()->SetEnabled(false);
     },
     [] {
         Obj("a")->GetComponent<Recorder>()->SetEnabled(true);
         Frame();
     },
     {"a.enable", "a.update", "a.late"}},
};

TEST_F(LifecycleTest, HooksRunInOrder)
{
    for (const LifecycleCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Rows reuse names such as a and p, so objects left by the previous row could be found by
        // Obj() and would log too.
        ResetEngine();
        c.arrange();
        // Drops what the reset and arrange recorded, leaving an empty log for act.
        Take();
        c.act();
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsNullAndStayReadableUntilTheFrameEnds)
{
    SceneObject* parent = Scene::Current().CreateObject("parent");
    SceneObject* child = Scene::Current().CreateObject("child", parent);
    Recorder* recorder = child->AddComponent<Recorder>();
    engine::ObjectRef parentRef(parent);
    engine::Handle<Recorder> recorderRef(recorder);
    ASSERT_TRUE(parentRef);
    ASSERT_EQ(recorderRef.Get(), recorder);

    bool checkedInsideFrame = false;
    // The lambda borrows this test's locals by reference, so it may only run while they are in
    // scope, as it does in Step() below.
    Scene::Current().CreateObject("killer")->AddComponent<Recorder>()->onUpdate = [&](Recorder& self) {
        // The checks read parent and child, which are gone once the frame ends, so a later update
        // must return early.
        if (checkedInsideFrame)
        {
            return;
        }
        checkedInsideFrame = true;
        Scene::Current().Destroy(parent);
        // Handles and searches forget it at once; the memory is still there.
        EXPECT_FALSE(parentRef);
        EXPECT_EQ(recorderRef.Get(), nullptr);
        EXPECT_TRUE(parent->IsDestroyed());
        EXPECT_TRUE(child->IsDestroyed());
        EXPECT_FALSE(child->ActiveInHierarchy());
        EXPECT_EQ(child->Name(), "child");
        EXPECT_EQ(Scene::Current().FindObject("child", true), nullptr);
        EXPECT_EQ(Scene::Current().RootCount(), 1);
        (void)self;
    };
    Step();
    EXPECT_TRUE(checkedInsideFrame);
    EXPECT_EQ(Scene::Current().ObjectCount(), 1u);

    // A slot reused by a new object is not found through the old handle.
    SceneObject* fresh = Scene::Current().CreateObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(engine::ObjectRef(fresh));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject)
{
    SceneObject* object = Scene::Current().CreateObject("a");
    Recorder* first = object->AddComponent<Recorder>();
    object->AddComponent<Recorder>();
    Take();
    Scene::Current().Destroy(first);
    // The destroyed component is disabled and leaves the query result at once, while its
    // OnDestroy() waits for Step().
    EXPECT_EQ(Take(), (Calls{"a.disable"}));
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    Step();
    // start, update and late come from the second recorder; destroy comes last and from the first.
    EXPECT_EQ(Take(), (Calls{"a.start", "a.update", "a.late", "a.destroy"}));
    EXPECT_EQ(object->ComponentCount(), 1);
}

TEST_F(LifecycleTest, HierarchyQueries)
{
    SceneObject* root = Scene::Current().CreateObject("root");
    SceneObject* a = Scene::Current().CreateObject("a", root);
    SceneObject* b = Scene::Current().CreateObject("b", root);
    SceneObject* leaf = Scene::Current().CreateObject("leaf", a);
    Recorder* leafRecorder = leaf->AddComponent<Recorder>();
    Recorder* bRecorder = b->AddComponent<Recorder>();

    EXPECT_EQ(root->FindPath("a/leaf"), leaf);
    EXPECT_EQ(root->FindPath(""), root);
    EXPECT_EQ(root->FindPath("a/missing"), nullptr);
    EXPECT_EQ(SceneObject::Find("root/a/leaf"), leaf);
    EXPECT_EQ(SceneObject::Find("leaf"), leaf);
    EXPECT_EQ(leaf->Path(), "root/a/leaf");
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leafRecorder);
    // The order is depth first: leaf sits below a, which precedes b, so its recorder comes first
    // although b is nearer to root.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{leafRecorder, bRecorder}));

    // leaf itself stays switched on; it drops out of the searches because a above it is off, and
    // passing true brings its recorder back.
    a->SetActive(false);
    EXPECT_EQ(SceneObject::Find("leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), bRecorder);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), leafRecorder);

    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end is clamped: with two children, 99 puts b at index 1.
    b->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(1), b);

    // A parent cannot move under its own child.
    engine::LogCapture log;
    root->SetParent(leaf);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

} // namespace
