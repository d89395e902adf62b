/*
 * Checks whole-file reads and writes, folder creation, listing and removal on real files in a
 * temporary folder. The write tests look at the folder listing as well as the content, because a
 * replacement has to be all or nothing and leave no extra file. Failures are expected as false or
 * empty results.
 */
#include "engine/storage/Files.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
namespace fs = std::filesystem;

TEST(Files, WriteCreatesParentFoldersAndReadsBackBytes)
{
    TempFolder temp;
    std::string path = temp / "a/b/c.txt";
    const char raw[] = "line\n\0\xff\xfe end";
    // The explicit length keeps the embedded NUL: 12 bytes go in, while building from the bare
    // pointer would stop after the first 5. The -1 drops just the terminator.
    std::string bytes(raw, sizeof raw - 1);
    ASSERT_TRUE(engine::Files::WriteAllText(path, bytes));
    EXPECT_EQ(engine::Files::ReadAllText(path), bytes);
}

TEST(Files, ReplacingAFileLeavesNoTemporaryFilesBehind)
{
    TempFolder temp;
    std::string path = temp / "save.json";
    ASSERT_TRUE(engine::Files::WriteAllText(path, "old"));
    ASSERT_TRUE(engine::Files::WriteAllText(path, "new"));
    EXPECT_EQ(engine::Files::ReadAllText(path), "new");
    // Comparing the whole listing makes a leftover file under any name fail the test.
    EXPECT_EQ(engine::Files::ListFiles(temp.Path()), std::vector<std::string>{"save.json"});
}

// Lowers the largest file size this process may write, so a write fails half-way as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // SIGXFSZ ends the process by default; ignored, it lets the oversized write fail with an
        // error instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old limits leaves the hard limit alone, so the destructor can raise
        // the soft one again without privileges.
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(Files, AWriteThatFailsHalfWayKeepsTheOldContentAndNoTemporaryFile)
{
    TempFolder temp;
    std::string path = temp / "keep.txt";
    ASSERT_TRUE(engine::Files::WriteAllText(path, "old"));
    {
        // The 65536-byte write passes the 4096-byte limit part-way. The inner scope restores the
        // limit before the checks below.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(engine::Files::WriteAllText(path, std::string(64 * 1024, 'n')));
    }
    EXPECT_EQ(engine::Files::ReadAllText(path), "old");
    EXPECT_EQ(engine::Files::ListFiles(temp.Path()), std::vector<std::string>{"keep.txt"});
}

TEST(Files, AWriteUnderAFileInPlaceOfAFolderFails)
{
    TempFolder temp;
    ASSERT_TRUE(engine::Files::WriteAllText(temp / "plain", "x"));
    EXPECT_FALSE(engine::Files::WriteAllText(temp / "plain/inner.txt", "y"));
    EXPECT_FALSE(engine::Files::CreateFolder(temp / "plain/sub"));
}

TEST(Files, RefusesToWriteOverAFolderOrReadOne)
{
    TempFolder temp;
    fs::create_directories(temp / "folder");
    EXPECT_FALSE(engine::Files::WriteAllText(temp / "folder", "x"));
    EXPECT_FALSE(engine::Files::ReadAllText(temp / "folder").has_value());
    EXPECT_FALSE(engine::Files::ReadAllText(temp / "missing").has_value());
    EXPECT_TRUE(engine::Files::IsFolder(temp / "folder"));
}

TEST(Files, ListsOnlyFilesSortedAndRemovesFilesButNotFolders)
{
    TempFolder temp;
    engine::Files::WriteAllText(temp / "b.txt", "");
    engine::Files::WriteAllText(temp / "a.txt", "");
    engine::Files::CreateFolder(temp / "sub");
    // b.txt was created first, so this order comes from sorting, and sub must not appear.
    EXPECT_EQ(engine::Files::ListFiles(temp.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(engine::Files::ListFiles(temp / "missing").empty());
    EXPECT_TRUE(engine::Files::Remove(temp / "a.txt"));
    EXPECT_FALSE(engine::Files::Remove(temp / "sub"));
    // A file that is already absent counts as removed; a folder does not.
    EXPECT_TRUE(engine::Files::Remove(temp / "never-there"));
}
} // namespace
