/*
 * Exercises the resource manager against a temporary assets folder that SetUp fills with one small
 * file per kind of resource. Most cases load something, change or delete the file behind it or
 * clear a lower cache, and load again, which shows whether the answer came from the manager's own
 * cache. Others cover misses, refused paths, loading across frames and types registered from
 * outside. Expected cache counts are absolute, so each case relies on starting with an empty
 * cache. Resource paths are given relative to the assets folder and without an extension.
 */
#include "framework/ResourceManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using engine::LogLevel;

// The length is passed explicitly because the data contains zero bytes; without it the string
// would end at the first of them.
const std::string kOnePixelPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00"
                               "\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78"
                               "\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49"
                               "\x45\x4e\x44\xae\x42\x60\x82",
                               70);

// A made-up resource type, registered the way other modules register theirs.
struct Palette
{
    std::string colours;
};

class ResourceManagerTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        Write("Config/Json/Table.json", R"({"class_name":"Table"})");
        Write("Config/notes.txt", "hello");
        Write("Prefab/Box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})");
        engine::PcmSound beep{1, 8000, std::vector<std::int16_t>(80, 100)};
        Write("Sound/sfx/a.wav", engine::AudioDecoder::EncodeWav(beep));
        Write("Sound/sfx/b.wav", engine::AudioDecoder::EncodeWav(beep));
        // Sits beside the two sounds so that a folder load has a file of another type to pass
        // over.
        Write("Sound/sfx/readme.txt", "not a sound");
        Write("Image/icon.png", kOnePixelPng);
        engine::AppFolders::SetAssets(assets_.Path());
    }
    void TearDown() override
    {
        // The base tears down while the assets folder still points at the test's files; the old
        // folder comes back afterwards.
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper. When
    // that happens during SetUp, googletest skips the test body.
    void Write(const std::string& name, const std::string& bytes) const
    {
        ASSERT_TRUE(engine::Files::WriteAllText(assets_ / name, bytes));
    }

    static ResourceManager& Manager() { return ResourceManager::instance(); }
    // Builds the exact text of the error line, so path has to include the folder, as in
    // "Config/none".
    static std::string Missing(const std::string& path) { return path + " asset == null pls check the path"; }

    TempFolder assets_;
    std::string oldAssets_;
};

// LoadBytes("notes") finds Config/notes.txt by itself. With the file removed, the second call can
// succeed only from the cache, and it has to return the same object without logging.
TEST_F(ResourceManagerTest, ALoadedResourceIsCachedByPath)
{
    auto first = Manager().LoadBytes("notes");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "hello");
    engine::Files::Remove(assets_ / "Config/notes.txt");
    engine::LogCapture log;
    EXPECT_EQ(Manager().LoadBytes("notes"), first);
    EXPECT_EQ(Manager().CachedCount(), 1u);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(ResourceManagerTest, IconSpritesLoadOnceByName)
{
    engine::Sprite::ClearCache();
    auto first = Manager().LoadSprite("icon");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Size(), glm::vec2(1.0f, 1.0f));
    // Empties the sprite class's own cache, so the identical pointer on the next line has to come
    // from the manager.
    engine::Sprite::ClearCache();
    EXPECT_EQ(Manager().LoadSprite("icon"), first);
    engine::LogCapture log;
    EXPECT_FALSE(Manager().LoadSprite("no-such-icon"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Image/no-such-icon asset == null pls check the path"));
    // Keeps sprites of this test's folder from being found by a later test.
    engine::Sprite::ClearCache();
}

TEST_F(ResourceManagerTest, TexturesLoadOnceByIconName)
{
    auto first = Manager().LoadTexture("icon");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 1);
    EXPECT_EQ(first->GetPixel(0, 0).r, 255);
    // Both other sources are taken away, the texture class's cache and the file, which leaves the
    // manager's cache as the only one.
    engine::Texture::ClearCache();
    engine::Files::Remove(assets_ / "Image/icon.png");
    EXPECT_EQ(Manager().LoadTexture("icon"), first);
}

TEST_F(ResourceManagerTest, AMissingResourceGivesNothingAndTheErrorLine)
{
    engine::LogCapture log;
    EXPECT_FALSE(Manager().Load<TextAsset>("Config/none"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, Missing("Config/none")));
    // A miss is not stored, so a file that turns up later can still be loaded.
    EXPECT_EQ(Manager().CachedCount(), 0u);

    // The folder loaders say it a second time.
    log.Clear();
    EXPECT_FALSE(Manager().LoadBytes("none"));
    EXPECT_FALSE(Manager().LoadUI("none"));
    EXPECT_FALSE(Manager().LoadAudioClip("none"));
    // Three loaders with two lines each, one from the general load and one from the folder loader,
    // make 6.
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
}

// The cache tells entries apart by type as well as by path. One JSON file read as text and as a
// template therefore gives two entries, and the second load does not replace the first.
TEST_F(ResourceManagerTest, TypesOfOnePathAreCachedApart)
{
    auto text = Manager().Load<TextAsset>("Config/Json/Table");
    auto asTemplate = Manager().Load<TemplateAsset>("Config/Json/Table");
    ASSERT_TRUE(text && asTemplate);
    EXPECT_EQ(text->text, R"({"class_name":"Table"})");
    EXPECT_EQ(asTemplate->AssetPath(), "Config/Json/Table.json");
    EXPECT_EQ(Manager().CachedCount(), 2u);
    EXPECT_EQ(Manager().Load<TextAsset>("Config/Json/Table"), text);
}

TEST_F(ResourceManagerTest, UnloadDropsTheCachedResource)
{
    auto before = Manager().LoadBytes("notes");
    ASSERT_TRUE(before);
    Write("Config/notes.txt", "changed");
    // The file has changed by now, but the cached text is still returned until the entry is
    // unloaded.
    EXPECT_EQ(Manager().LoadBytes("notes")->text, "hello");
    // The entry goes by the full resource path "Config/notes", although it was loaded under the
    // short name "notes". Unloading a path that was never loaded does nothing.
    Manager().UnloadAsset("Config/notes");
    Manager().UnloadAsset("Config/never-loaded");
    EXPECT_EQ(Manager().LoadText("Config/notes"), "changed");
}

// Two of the three files in the folder are sounds, so two clips come back. A folder load leaves
// the cache untouched, and a missing folder gives an empty list plus the usual error line naming
// the folder.
TEST_F(ResourceManagerTest, LoadAllReadsTheFilesOfItsTypeInAFolder)
{
    auto clips = Manager().LoadAll<engine::AudioClip>("Sound/sfx");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(Manager().CachedCount(), 0u);
    engine::LogCapture log;
    EXPECT_TRUE(Manager().LoadAll<engine::AudioClip>("Sound/none").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, Missing("Sound/none")));
}

// Requests for a path that is already loading join it, and the callbacks run in the order of the
// requests. None of them runs inside LoadAsync unless the resource is already cached.
TEST_F(ResourceManagerTest, EveryAsyncCallerIsCalledBackOnceInALaterFrame)
{
    std::vector<std::string> calls;
    // The returned callback writes to calls by reference, so calls has to live until the frames
    // below have been stepped.
    auto record = [&calls](const char* who) {
        return [&calls, who](std::shared_ptr<TextAsset> asset) {
            calls.push_back(std::string(who) + ":" + (asset ? asset->text : "none"));
        };
    };
    Manager().LoadAsync<TextAsset>("Config/notes", record("first"));
    Manager().LoadAsync<TextAsset>("Config/notes", record("second"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Manager().IsLoading("Config/notes"));
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:hello", "second:hello"}));
    EXPECT_FALSE(Manager().IsLoading("Config/notes"));

    // Cached now: the answer comes at once.
    Manager().LoadAsync<TextAsset>("Config/notes", record("third"));
    EXPECT_EQ(calls.back(), "third:hello");
    Step(2);
    // Further frames must not deliver the third answer again: two queued calls and one immediate
    // call make 3.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ResourceManagerTest, AnAsyncMissCallsBackWithNothingAndLogs)
{
    int calls = 0;
    // Kept apart from the call count, so that a callback that never ran cannot pass for one that
    // received null.
    bool gotNothing = false;
    Manager().LoadAsync<TextAsset>("Config/none", [&](std::shared_ptr<TextAsset> asset) {
        ++calls;
        gotNothing = asset == nullptr;
    });
    // Capturing starts after the request, so the error has to be logged while the frames are
    // stepped.
    engine::LogCapture log;
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNothing);
    EXPECT_TRUE(log.Contains(LogLevel::Error, Missing("Config/none")));
    EXPECT_EQ(Manager().CachedCount(), 0u);
}

// LoadUI returns the template and leaves creating objects to the caller, while LoadTemplate takes
// the full path and instantiates at once. Each instantiation makes a new object, even when the
// template is the same.
TEST_F(ResourceManagerTest, TemplatesInstantiateUnderTheirParent)
{
    engine::SceneObject* parent = engine::Scene::Current().CreateObject("Canvas");
    auto box = Manager().LoadUI("Box");
    ASSERT_TRUE(box);
    engine::SceneObject* first = box->Instantiate(parent);
    engine::SceneObject* second = Manager().LoadTemplate("Prefab/Box", parent);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "Box");
    EXPECT_EQ(first->Parent(), parent);
}

TEST_F(ResourceManagerTest, NamesLeavingTheAssetsFolderAreRefused)
{
    // Put next to the assets folder, so the empty results for this name cannot be explained by a
    // missing file.
    engine::Files::WriteAllText(assets_ / "../secret.txt", "secret");
    // Three ways out of the folder: climbing at the start, an absolute path, and climbing after a
    // valid folder name.
    for (const char* path : {"../secret", "/etc/hostname", "Config/../../secret"})
    {
        engine::LogCapture log;
        EXPECT_FALSE(Manager().LoadText(path)) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Refused the resource name")) << path;
    }
}

TEST_F(ResourceManagerTest, ATypeWithoutALoaderGivesNothingAndSaysSo)
{
    engine::LogCapture log;
    // Local to this test, so no loader can have been registered for it elsewhere.
    struct Unregistered
    {
    };
    EXPECT_FALSE(Manager().Load<Unregistered>("Image/never-registered"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No loader is registered"));
}

// A type that looks its files up itself, as a manifest-driven one would.
struct Badge
{
    std::string path;
};

TEST_F(ResourceManagerTest, APathLoaderGetsTheResourcePathOnlyWhenItStaysInside)
{
    std::vector<std::string> asked;
    // A path loader receives the resource path as the caller wrote it, without an extension or the
    // assets folder in front.
    ResourceManager::RegisterPathLoader<Badge>("badge", [&asked](const std::string& path) {
        asked.push_back(path);
        return path == "Image/gold" ? std::make_shared<Badge>(Badge{path}) : nullptr;
    });
    auto gold = Manager().Load<Badge>("Image/gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(Manager().Load<Badge>("Image/gold"), gold);
    EXPECT_FALSE(Manager().Load<Badge>("Image/silver"));
    EXPECT_FALSE(Manager().Load<Badge>("../Image/gold"));
    // Four loads lead to two questions. The repeated gold is served from the cache, and the path
    // that leaves the folder is refused before the loader is asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"Image/gold", "Image/silver"}));
}

TEST_F(ResourceManagerTest, OtherModulesRegisterTheirOwnTypes)
{
    Write("Image/theme.palette", "red green");
    // This kind of loader names its extensions and receives the file to read, so "Image/theme"
    // leads it to theme.palette.
    ResourceManager::RegisterLoader<Palette>("palette", {".palette"}, [](const std::string& file) {
        return std::make_shared<Palette>(Palette{engine::Files::ReadAllText(file).value_or("")});
    });
    auto palette = Manager().Load<Palette>("Image/theme");
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->colours, "red green");
}
} // namespace
