/*
 * Covers the singleton templates in two groups: components that live on scene objects, and plain
 * objects. For components, the tests follow how the first call to instance() picks its object: a
 * registered one, else one already in the scene, else a new one on the object "Main". For plain
 * objects, counters in the constructors show how many were made, also when several threads ask at
 * once. Resetting the registry drops registrations, but a component stays in its scene and can be
 * found again.
 */
#include "support/EngineFixture.h"

#include "engine/core/TypeRegistry.h"
#include "framework/SingleInstance.h"
#include "framework/SingletonObject.h"
#include "framework/SingletonMono.h"
#include "framework/SingletonRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct AudioService : SingletonMono<AudioService>
{
    int created = 0;
    void OnCreate() override
    {
        // Calling the base is what registers this component as the instance. A hook that leaves
        // the call out, as in LateService, is registered only when instance() finds it.
        SingletonMono<AudioService>::OnCreate();
        ++created;
    }
};

struct PanelService : SingletonMono<PanelService>
{
};

// Registers only when first reached through instance(), as the sound manager does.
struct LateService : SingletonMono<LateService>
{
    void OnCreate() override {}
};

// Reaches a service from its own creation hook, before later objects of its template were created.
struct EarlyCaller : engine::Component
{
    // Static, because the component is created from a template and the test has no pointer to it
    // while the hook runs.
    static inline AudioService* seen = nullptr;
    static inline int seenCreated = -1;
    void OnCreate() override
    {
        seen = &AudioService::instance();
        seenCreated = seen->created;
    }
};

class SingletonMonoTest : public SingletonFixture
{
protected:

    // Adds up the components below each root, so a duplicate on any object of the scene is
    // noticed.
    static int CountInScene()
    {
        int count = 0;
        engine::Scene& scene = engine::Scene::Current();
        for (int i = 0; i < scene.RootCount(); ++i)
        {
            count += static_cast<int>(scene.GetRoot(i)->GetComponentsInChildren<AudioService>(true).size());
        }
        return count;
    }
};

// Neither service is in the scene, so the first call creates "Main" and the second one reuses it.
// The root count of 1 confirms that no second object was made.
TEST_F(SingletonMonoTest, ServicesMissingFromTheSceneShareOneNewMainObject)
{
    AudioService& audio = AudioService::instance();
    PanelService& panels = PanelService::instance();

    engine::SceneObject* main = engine::SceneObject::Find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(audio.GetObject(), main);
    EXPECT_EQ(panels.GetObject(), main);
    EXPECT_EQ(audio.created, 1);
    EXPECT_EQ(&AudioService::instance(), &audio);
    EXPECT_EQ(engine::Scene::Current().RootCount(), 1);
}

TEST_F(SingletonMonoTest, AnExistingMainObjectIsUsed)
{
    engine::SceneObject* main = engine::Scene::Current().CreateObject("Main");
    EXPECT_EQ(AudioService::instance().GetObject(), main);
    EXPECT_EQ(engine::Scene::Current().RootCount(), 1);
}

// Registration happens when a component is created, so the order of the two AddComponent calls
// decides. The later one still gets its creation hook but does not take over, and "Main" is not
// created because an instance exists.
TEST_F(SingletonMonoTest, TheFirstComponentCreatedWinsAndASecondOneJustRuns)
{
    engine::SceneObject* services = engine::Scene::Current().CreateObject("Services");
    auto* first = services->AddComponent<AudioService>();
    auto* second = engine::Scene::Current().CreateObject("Other")->AddComponent<AudioService>();

    EXPECT_EQ(&AudioService::instance(), first);
    EXPECT_EQ(second->created, 1);
    EXPECT_EQ(engine::SceneObject::Find("Main"), nullptr);
}

TEST_F(SingletonMonoTest, AComponentThatDoesNotRegisterItselfIsFoundOnFirstUse)
{
    auto* placed = engine::Scene::Current().CreateObject("Sound")->AddComponent<LateService>();
    EXPECT_FALSE(LateService::HasInstance());
    EXPECT_EQ(&LateService::instance(), placed);
    EXPECT_TRUE(LateService::HasInstance());
    EXPECT_EQ(engine::SceneObject::Find("Main"), nullptr);
}

// The root's component is created before the child's, so EarlyCaller asks for the service while
// that has not run its hook. The lookup has to find the placed component and not add another one
// on "Main".
TEST_F(SingletonMonoTest, APlacedComponentIsFoundBeforeItsCreationHookRan)
{
    // The template refers to components by these names, so they have to be registered before it is
    // instantiated.
    engine::TypeRegistry::Register<AudioService>("TestAudioService");
    engine::TypeRegistry::Register<EarlyCaller>("TestEarlyCaller");
    // In nlohmann's brace syntax a list of pairs with string keys becomes an object and other
    // lists become arrays. The additional braces around single components and children keep those
    // values arrays of one object.
    const nlohmann::json scene = {
        {"name", "Root"},
        {"components", {{{"type", "TestEarlyCaller"}}}},
        {"children", {{{"name", "Services"}, {"components", {{{"type", "TestAudioService"}}}}}}},
    };
    EarlyCaller::seen = nullptr;
    engine::SceneObject* root = engine::Templates::InstantiateJson(scene, nullptr, "singleton test");
    ASSERT_NE(root, nullptr);

    auto* placed = root->FindChild("Services")->GetComponent<AudioService>();
    EXPECT_EQ(EarlyCaller::seen, placed);
    EXPECT_EQ(EarlyCaller::seenCreated, 0) << "reached before its own creation hook";
    EXPECT_EQ(CountInScene(), 1);
    EXPECT_EQ(&AudioService::instance(), placed);
}

TEST_F(SingletonMonoTest, ADestroyedInstanceIsReplacedOnNextUse)
{
    AudioService* first = &AudioService::instance();
    engine::Scene::Current().Destroy(first->GetObject());
    // Destroying takes effect by the time a frame has been stepped; the registration is checked
    // after that.
    Step();
    EXPECT_FALSE(AudioService::HasInstance());
    AudioService& second = AudioService::instance();
    // The fresh counter is checked and not the address, since a new component may get the memory
    // of the old one.
    EXPECT_EQ(second.created, 1);
    EXPECT_EQ(CountInScene(), 1);
}

TEST_F(SingletonMonoTest, ResetForgetsTheRegistration)
{
    AudioService* first = &AudioService::instance();
    SingletonRegistry::ResetAll();
    EXPECT_FALSE(AudioService::HasInstance());
    // Still in the scene, so the next use finds the same component.
    EXPECT_EQ(&AudioService::instance(), first);
}

struct Counter : SingleInstance<Counter>
{
    // Atomic because the constructor may run on whichever thread asks first. Being static, it
    // keeps its value between tests, so SetUp sets it to 0.
    static inline std::atomic<int> made{0};
    Counter() { ++made; }
    int value = 0;
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Instances left by other tests are dropped before the counter is zeroed, so each test
        // starts without an instance and with a count of 0.
        SingletonRegistry::ResetAll();
        Counter::made = 0;
    }
    void TearDown() override { SingletonRegistry::ResetAll(); }
};

TEST_F(SingleInstanceTest, SameObjectUntilReleasedThenANewOne)
{
    Counter& first = Counter::instance();
    // Marks the object. After the release, value reads 0 again, which proves a new object even if
    // it sits at the same address.
    first.value = 7;
    EXPECT_EQ(&Counter::GetInstance(), &first);
    EXPECT_EQ(Counter::made, 1);

    Counter::Release();
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::instance().value, 0);
    EXPECT_EQ(Counter::made, 2);
}

TEST_F(SingleInstanceTest, FirstUseFromManyThreadsMakesOneObject)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes to its own element and the vector
    // never reallocates under them.
    std::vector<Counter*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = &Counter::instance(); });
    }
    // Joining first makes the writes of all threads visible to the checks below and ends their use
    // of seen.
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(Counter::made, 1);
    for (Counter* counter : seen)
    {
        EXPECT_EQ(counter, seen[0]);
    }
}

TEST_F(SingleInstanceTest, ResetAllReleasesEveryInstance)
{
    Counter::instance();
    SingletonRegistry::ResetAll();
    EXPECT_FALSE(Counter::HasInstance());
}

struct LockedService : SingletonMonoAsync<LockedService>
{
};

// PanelService has already created "Main", so the locked variant has to attach itself there and
// not make another object.
TEST_F(SingletonMonoTest, TheLockedComponentVariantSharesMainAndRegistersOnce)
{
    PanelService& panels = PanelService::instance();
    std::vector<std::thread> threads;
    std::vector<LockedService*> seen(4, nullptr);
    // Only the lookup is locked; the scene itself is touched by the first caller alone here.
    seen[0] = &LockedService::instance();
    for (std::size_t i = 1; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = &LockedService::instance(); });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    for (LockedService* service : seen)
    {
        EXPECT_EQ(service, seen[0]);
    }
    EXPECT_EQ(seen[0]->GetObject(), panels.GetObject());
}

struct PlainObject : SingletonObject<PlainObject>
{
    static inline std::atomic<int> made{0};
    PlainObject() { ++made; }
};
struct LockedObject : SingletonObjectAsync<LockedObject>
{
    static inline std::atomic<int> made{0};
    LockedObject() { ++made; }
};

TEST_F(SingleInstanceTest, PlainObjectSingletonsMakeOneObjectAndTheLockedOneAlsoFromManyThreads)
{
    // The fixture resets only the counter of Counter, so these two are set to 0 here.
    PlainObject::made = 0;
    LockedObject::made = 0;
    EXPECT_EQ(&PlainObject::Instance(), &PlainObject::Instance());
    EXPECT_EQ(PlainObject::made, 1);

    std::vector<std::thread> threads;
    std::vector<LockedObject*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = &LockedObject::Instance(); });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(LockedObject::made, 1);
    // The count includes seen[0] itself, so 8 means that all eight threads received the same
    // object.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), seen[0]), 8);

    SingletonRegistry::ResetAll();
    PlainObject::Instance();
    // One object from before the reset and one after it make 2.
    EXPECT_EQ(PlainObject::made, 2);
}
} // namespace
