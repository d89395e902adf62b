/*
 * Checks how asset names become paths and where the data folder goes by default. Each fixture test
 * gets a temporary tree with links that stay inside the assets folder or lead out of it, and
 * resolves names while capturing the log, because a refusal must give no path and one error. The
 * folders are process-wide settings, so the old values are put back afterwards. The default data
 * folder is tested by changing environment variables for the length of a scope.
 */
#include "engine/storage/AppFolders.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// An assets folder with one file, a link inside it that stays inside and links that lead out.
class AppFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before SetAssets() replaces it. TearDown() puts it back while temp_ still exists,
        // as members are destroyed later.
        oldAssets_ = engine::AppFolders::Assets();
        engine::Files::WriteAllText(temp_ / "assets/Sound/sfx/ui.ogg", "x");
        engine::Files::WriteAllText(temp_ / "outside/secret.txt", "x");
        fs::create_directory_symlink(temp_ / "outside", temp_ / "assets/escape");
        fs::create_symlink(temp_ / "outside/secret.txt", temp_ / "assets/secret.txt");
        fs::create_directory_symlink(temp_ / "assets/Sound", temp_ / "assets/SoundLink");
        engine::AppFolders::SetAssets(temp_ / "assets");
    }
    void TearDown() override { engine::AppFolders::SetAssets(oldAssets_); }

    TempFolder temp_;
    std::string oldAssets_;
};

struct RefusedCase
{
    const char* name;
    const char* why;
};

TEST_F(AppFoldersTest, RefusesNamesThatLeaveTheAssetsFolder)
{
    // Some rows can be refused from the text alone, others only by following links.
    // escape/missing.txt has no file at its end, so the link in front of it must be followed even
    // when the full path does not exist.
    const RefusedCase cases[] = {
        {"/etc/passwd", "absolute"},
        {"../x", "parent"},
        {"a/../../x", "parent"},
        {"Sound/..", "parent"},
        {"Sound/../sfx/ui.ogg", "parent, even when it would stay inside"},
        {"escape/secret.txt", "folder link leading out"},
        {"secret.txt", "file link leading out"},
        {"escape/missing.txt", "missing file behind a link leading out"},
        {"", "empty"},
        {"..\\x", "backslash"},
        {"~/x", "home"},
    };
    for (const RefusedCase& c : cases)
    {
        engine::LogCapture log;
        EXPECT_FALSE(engine::AppFolders::ResolveAsset(c.name).has_value()) << c.name << " (" << c.why << ")";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.name)) << c.name;
    }
}

TEST_F(AppFoldersTest, ResolvesNamesInsideTheAssetsFolder)
{
    // not-yet.ogg does not exist, so a resolved path says nothing about the file being there.
    const char* inside[] = {"Sound/sfx/ui.ogg", "./Sound/sfx/ui.ogg", "SoundLink/sfx/ui.ogg", "Sound/sfx/not-yet.ogg"};
    // The root is made canonical because links may be followed in the result; a temporary folder
    // itself reached through a link could otherwise fail to match.
    fs::path root = fs::canonical(temp_ / "assets");
    for (const char* name : inside)
    {
        engine::LogCapture log;
        auto path = engine::AppFolders::ResolveAsset(name);
        ASSERT_TRUE(path.has_value()) << name;
        // rfind() limited to position 0 tests for a prefix. The added slash keeps a neighbour such
        // as assets2 from matching.
        EXPECT_EQ(path->rfind(root.string() + "/", 0), 0u) << *path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << name;
    }
    EXPECT_EQ(fs::path(*engine::AppFolders::ResolveAsset("Sound/sfx/ui.ogg")), root / "Sound/sfx/ui.ogg");
}

TEST_F(AppFoldersTest, FindAssetTriesEachExtensionAndStaysQuietForMissingFiles)
{
    engine::Files::WriteAllText(temp_ / "assets/Sound/sfx/hit.wav", "x");
    engine::LogCapture log;
    auto ui = engine::AppFolders::FindAsset("Sound/sfx/ui", {".ogg", ".wav"});
    auto hit = engine::AppFolders::FindAsset("Sound/sfx/hit", {".ogg", ".wav"});
    ASSERT_TRUE(ui && hit);
    EXPECT_EQ(fs::path(*ui).filename(), "ui.ogg");
    EXPECT_EQ(fs::path(*hit).filename(), "hit.wav");
    EXPECT_FALSE(engine::AppFolders::FindAsset("Sound/sfx/none", {".ogg", ".wav"}));
    // A folder of that name is not a sound.
    EXPECT_FALSE(engine::AppFolders::FindAsset("Sound/sfx", {""}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // This file exists once .txt is added, so the empty result comes from the refusal. The count
    // goes from 0 to 1: a missing file is silent, a refused name is not.
    EXPECT_FALSE(engine::AppFolders::FindAsset("../outside/secret", {".txt"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(AppFoldersTest, WithoutAnAssetsFolderNothingResolves)
{
    engine::AppFolders::SetAssets("");
    engine::LogCapture log;
    EXPECT_FALSE(engine::AppFolders::ResolveAsset("Sound/sfx/ui.ogg"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Restores an environment variable when it goes.
class ScopedEnv
{
public:
    // A null value removes the variable. name is kept as a pointer, so it must outlive the object;
    // the string literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        // Copied before the change, since setenv() may invalidate the pointer from getenv().
        // hadOld_ tells an unset variable from an empty one, which the destructor restores
        // differently.
        old_ = hadOld_ ? old : "";
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { hadOld_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

TEST(AppFoldersDefaults, DataFolderFollowsXdgThenHomeAndIsNeverTheRoot)
{
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        EXPECT_EQ(engine::AppFolders::DefaultData(), "/tmp/xdg-data/ringshot");
    }
    {
        // A relative XDG_DATA_HOME is passed over, so HOME decides.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::AppFolders::DefaultData(), "/home/player/.local/share/ringshot");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "");
        std::string data = engine::AppFolders::DefaultData();
        EXPECT_FALSE(data.empty());
        EXPECT_NE(fs::path(data).parent_path(), fs::path("/"));
    }
}

TEST(AppFoldersDefaults, SetDataCreatesTheFolderAndKeepsItAbsolute)
{
    TempFolder temp;
    std::string old = engine::AppFolders::Data();
    // Neither nested nor data exists yet, so missing parents must be created as well.
    engine::AppFolders::SetData(temp / "nested/data");
    EXPECT_TRUE(engine::Files::IsFolder(temp / "nested/data"));
    EXPECT_TRUE(fs::path(engine::AppFolders::Data()).is_absolute());
    engine::AppFolders::SetData(old);
}
} // namespace
