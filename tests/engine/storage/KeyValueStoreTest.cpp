/*
 * Exercises a key-value store kept in one SQLite file. The store is reached through static calls,
 * so the whole process shares one open store and a test has to leave it closed for the next. The
 * fixture tests cover values, types, deletion and batches; the file tests prepare a junk, damaged,
 * empty or read-only store before opening it; the kill tests fork a writer and check what survives
 * SIGKILL. Log lines are part of what is checked: the counts tell a quiet fallback from a reported
 * one.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using engine::KeyValueStore;
using engine::LogLevel;

class KeyValueStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(KeyValueStore::Open(path_)); }
    void TearDown() override { KeyValueStore::Close(); }

    // Closes the store and opens the same path again, so that values read afterwards have been
    // through the file.
    void Reopen()
    {
        KeyValueStore::Close();
        ASSERT_TRUE(KeyValueStore::Open(path_));
    }

    // Declared before path_, whose initialiser uses it; members are initialised in declaration
    // order.
    TempFolder temp_;
    std::string path_ = temp_ / "data/prefs.db"; // the folder is made on opening
};

TEST_F(KeyValueStoreTest, EachTypeReadsBackAfterReopening)
{
    const std::string text = "中文 text with \"quotes\" and a\nnewline";
    KeyValueStore::SetInt("int", -42);
    KeyValueStore::SetInt("max", std::numeric_limits<int>::max());
    KeyValueStore::SetFloat("float", 0.1f);
    KeyValueStore::SetFloat("inf", std::numeric_limits<float>::infinity());
    KeyValueStore::SetString("text", text);
    KeyValueStore::SetString("empty", "");
    Reopen();
    EXPECT_EQ(KeyValueStore::GetInt("int"), -42);
    EXPECT_EQ(KeyValueStore::GetInt("max"), std::numeric_limits<int>::max());
    // Exact comparison on purpose: the float has to come back without losing a bit, so a tolerance
    // would hide a lossy format.
    EXPECT_EQ(KeyValueStore::GetFloat("float"), 0.1f);
    EXPECT_EQ(KeyValueStore::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(KeyValueStore::GetString("text"), text);
    EXPECT_TRUE(KeyValueStore::HasKey("empty"));
    // An empty string is a stored value, not a missing one, so the fallback must not appear.
    EXPECT_EQ(KeyValueStore::GetString("empty", "fallback"), "");
}

TEST_F(KeyValueStoreTest, ASetReplacesTheValueAndItsType)
{
    KeyValueStore::SetInt("k", 1);
    KeyValueStore::SetString("k", "now text");
    EXPECT_EQ(KeyValueStore::GetString("k"), "now text");
    // The key holds text now. Getting 7 and not 1 shows that the earlier int was replaced, not
    // kept beside the text.
    EXPECT_EQ(KeyValueStore::GetInt("k", 7), 7);
}

struct MismatchCase
{
    const char* storedAs;
    const char* readAs;
};

TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeGivesTheFallbackAndAnInfoLine)
{
    KeyValueStore::SetInt("int", 3);
    KeyValueStore::SetFloat("float", 2.5f);
    KeyValueStore::SetString("text", "12");
    // The six ordered pairs of three different types; each stored key is named after its own type.
    const MismatchCase cases[] = {{"int", "float"}, {"int", "text"},   {"float", "int"},
                                  {"float", "text"}, {"text", "int"}, {"text", "float"}};
    for (const MismatchCase& c : cases)
    {
        // A new capture for each case ties the count of 1 below to this single read.
        engine::LogCapture log;
        std::string read = c.readAs;
        if (read == "int")
        {
            EXPECT_EQ(KeyValueStore::GetInt(c.storedAs, -1), -1) << c.storedAs;
        }
        else if (read == "float")
        {
            EXPECT_EQ(KeyValueStore::GetFloat(c.storedAs, -1.0f), -1.0f) << c.storedAs;
        }
        else
        {
            EXPECT_EQ(KeyValueStore::GetString(c.storedAs, "fb"), "fb") << c.storedAs;
        }
        EXPECT_EQ(log.Count(LogLevel::Info), 1) << c.storedAs << " as " << c.readAs;
        EXPECT_TRUE(log.Contains(c.storedAs));
    }
}

TEST_F(KeyValueStoreTest, MalformedStoredValuesGiveTheFallback)
{
    // The store is closed first, so the raw connection below has the file to itself while it
    // plants the rows.
    KeyValueStore::Close();
    // Values as a damaged or hand-edited file may hold them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The insert names no columns, so it relies on the table having exactly three in the order
    // key, type, value. A change to the table layout has to be followed here.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries VALUES ('textInt', 'int', 'abc'), ('huge', 'int', 9000000000),"
                           "('nullFloat', 'float', NULL), ('blobText', 'text', x'00ff'),"
                           "('oddType', 'colour', 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(KeyValueStore::Open(path_));

    engine::LogCapture log;
    EXPECT_EQ(KeyValueStore::GetInt("textInt", 4), 4);
    // 9000000000 is a valid SQLite integer but lies above the int maximum of 2147483647; it must
    // be refused, not cut down to 32 bits.
    EXPECT_EQ(KeyValueStore::GetInt("huge", 4), 4);
    EXPECT_EQ(KeyValueStore::GetFloat("nullFloat", 4.0f), 4.0f);
    EXPECT_EQ(KeyValueStore::GetString("blobText", "4"), "4");
    // The value 5 would do as an int, but the type name is not one the store knows, so the row is
    // not trusted.
    EXPECT_EQ(KeyValueStore::GetInt("oddType", 4), 4);
    // One Info line for each of the five reads above. Bad rows are not an Error, since the store
    // itself still works.
    EXPECT_EQ(log.Count(LogLevel::Info), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheFallbackQuietly)
{
    engine::LogCapture log;
    EXPECT_FALSE(KeyValueStore::HasKey("none"));
    EXPECT_EQ(KeyValueStore::GetInt("none", 5), 5);
    EXPECT_EQ(KeyValueStore::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(KeyValueStore::GetString("none", "x"), "x");
    // A missing key is an ordinary case, unlike a mismatched type, so nothing at all may be
    // logged.
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(KeyValueStoreTest, ANotANumberIsRefusedAndTheOldValueKept)
{
    KeyValueStore::SetFloat("volume", 0.5f);
    engine::LogCapture log;
    // SQLite turns a bound NaN into NULL, and a NULL float reads as the fallback, as nullFloat
    // shows above. Refusing the value up front keeps the earlier 0.5 readable.
    KeyValueStore::SetFloat("volume", std::nanf(""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.5f);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll)
{
    KeyValueStore::SetInt("a", 1);
    KeyValueStore::SetInt("b", 2);
    KeyValueStore::SetString("c", "3");
    KeyValueStore::DeleteKey("a");
    // Deleting a key that was never set is allowed and must not disturb the others.
    KeyValueStore::DeleteKey("never-set");
    EXPECT_FALSE(KeyValueStore::HasKey("a"));
    EXPECT_TRUE(KeyValueStore::HasKey("b"));
    KeyValueStore::DeleteAll();
    // Reopening shows that the deletion reached the file and not just the open session.
    Reopen();
    EXPECT_FALSE(KeyValueStore::HasKey("b"));
    EXPECT_FALSE(KeyValueStore::HasKey("c"));
    // The emptied store must still take new entries.
    KeyValueStore::SetInt("after", 1);
    EXPECT_EQ(KeyValueStore::GetInt("after"), 1);
}

TEST_F(KeyValueStoreTest, ABatchIsOneTransactionSeenByItsOwnReads)
{
    // A second connection sees only what is committed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    auto committed = [other](const char* key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM entries WHERE key = ?1", -1, &statement, nullptr);
        // SQLITE_STATIC makes SQLite use the caller's pointer without a copy. That holds here
        // because the statement is finalized before key goes out of scope.
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        // count(*) gives exactly one row even when nothing matches, so one step is enough and
        // column 0 is valid.
        sqlite3_step(statement);
        int count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count == 1;
    };
    {
        KeyValueStore::Batch outer;
        KeyValueStore::SetInt("gold", 100);
        {
            // A nested batch joins the outer one. Its end must not commit, which is why both keys
            // are checked after this scope has closed and while outer is still alive.
            KeyValueStore::Batch inner;
            KeyValueStore::SetInt("level", 3);
        }
        // The store's own connection sees its uncommitted change, while the second connection
        // below does not.
        EXPECT_EQ(KeyValueStore::GetInt("level"), 3);
        EXPECT_FALSE(committed("gold"));
        EXPECT_FALSE(committed("level"));
    }
    // The end of the outer batch is the commit point for both keys.
    EXPECT_TRUE(committed("gold"));
    EXPECT_TRUE(committed("level"));
    sqlite3_close(other);
}

TEST_F(KeyValueStoreTest, ClosingInsideABatchCommitsIt)
{
    {
        KeyValueStore::Batch batch;
        KeyValueStore::SetInt("a", 1);
        // The batch object is still alive here, so Close has to commit the open transaction
        // itself, and the destructor that runs afterwards has to cope with a closed store.
        KeyValueStore::Close();
    }
    ASSERT_TRUE(KeyValueStore::Open(path_));
    EXPECT_EQ(KeyValueStore::GetInt("a"), 1);
}

TEST(KeyValueStoreFile, AFileThatIsNotAStoreIsKeptAsideAndAFreshStoreOpens)
{
    TempFolder temp;
    std::string path = temp / "prefs.db";
    // Bytes without the SQLite file header, so opening cannot take them for a database.
    const std::string junk(4096, 'J');
    engine::Files::WriteAllText(path, junk);
    engine::LogCapture log;
    ASSERT_TRUE(KeyValueStore::Open(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    KeyValueStore::SetInt("fresh", 1);
    EXPECT_EQ(KeyValueStore::GetInt("fresh"), 1);
    KeyValueStore::Close();

    int keptCopies = 0;
    for (const std::string& name : engine::Files::ListFiles(temp.Path()))
    {
        // rfind with position 0 can match just at the start, which makes this a prefix test. What
        // follows the prefix varies and is left unchecked.
        if (name.rfind("prefs.db.unreadable-", 0) == 0)
        {
            ++keptCopies;
            // The copy must hold the original bytes unchanged, so that nothing of the player's
            // file is lost.
            EXPECT_EQ(engine::Files::ReadAllText(temp / name), junk);
        }
    }
    EXPECT_EQ(keptCopies, 1);
}

namespace
{
// Counts the files set aside next to the store by their name prefix; the fresh prefs.db does not
// match.
int KeptCopies(const TempFolder& temp)
{
    int kept = 0;
    for (const std::string& name : engine::Files::ListFiles(temp.Path()))
    {
        kept += name.rfind("prefs.db.unreadable-", 0) == 0 ? 1 : 0;
    }
    return kept;
}

// A real store of 300 level records and two numbers, closed as the game closes it.
void WriteStore(const std::string& path)
{
    // ASSERT_TRUE returns from this helper alone, not from the calling test, and it needs a void
    // function.
    ASSERT_TRUE(KeyValueStore::Open(path));
    {
        // One transaction for all 302 entries instead of a commit for each. The scope ends before
        // Close, so the batch commits in the normal way.
        KeyValueStore::Batch batch;
        for (int i = 0; i < 300; ++i)
        {
            // For i = 7 this stores "1000_7_5_1_3" under key_Constellation_Level_1007. The index
            // inside the value lets the reader tell a right record from a misplaced one.
            KeyValueStore::SetString("key_Constellation_Level_" + std::to_string(1000 + i), "1000_" + std::to_string(i) + "_5_1_3");
        }
        KeyValueStore::SetInt("key_playergold", 2500);
        KeyValueStore::SetFloat("key_gamevolume", 0.5f);
    }
    KeyValueStore::Close();
}
} // namespace

// A damaged page is found at opening, the damaged file is kept aside, and what can be read goes
// into a fresh store that takes new progress again.
TEST(KeyValueStoreFile, ADamagedPageIsFoundAtOpeningAndTheReadableEntriesMoveToAFreshStore)
{
    struct Case
    {
        const char* name;
        int page; // 1-based page overwritten with junk
    };
    // Page 2 is the root of the entries, page 3 a leaf; each holds rows of its own, which are lost.
    for (const Case& c : {Case{"TableRoot", 2}, Case{"LeafPage", 3}})
    {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = temp / "prefs.db";
        WriteStore(path);
        std::string bytes = engine::Files::ReadAllText(path).value_or("");
        // The file must reach the end of the chosen page, 12288 bytes for page 3; otherwise the
        // fill below would run past the string.
        ASSERT_GE(bytes.size(), static_cast<std::size_t>(c.page) * 4096);
        // With 4096-byte pages, page 2 covers bytes 4096 to 8191 and page 3 covers 8192 to 12287.
        // Page 1, which holds the file header and the schema, stays intact, so the file still
        // looks like a database.
        std::fill(bytes.begin() + (c.page - 1) * 4096, bytes.begin() + c.page * 4096, '\x5a');
        ASSERT_TRUE(engine::Files::WriteAllText(path, bytes));

        engine::LogCapture log;
        ASSERT_TRUE(KeyValueStore::Open(path));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "was damaged; it was kept as")) << log.Text();
        EXPECT_EQ(KeptCopies(temp), 1);
        int records = 0;
        for (int i = 0; i < 300; ++i)
        {
            const std::string value = KeyValueStore::GetString("key_Constellation_Level_" + std::to_string(1000 + i));
            // A lost record gives the default string, which cannot equal the expected text, so it
            // simply is not counted.
            records += value == "1000_" + std::to_string(i) + "_5_1_3" ? 1 : 0;
        }
        EXPECT_GT(records, 200) << "only the rows of the damaged page are lost";
        // Fewer than 300 proves that the damage really hit rows; otherwise the test would pass
        // without any recovery.
        EXPECT_LT(records, 300);
        // The two extra entries are the gold and the volume. With 290 records left, for example,
        // the log must say "292 readable entries".
        EXPECT_TRUE(log.Contains(std::to_string(records + 2) + " readable entries")) << log.Text();
        EXPECT_EQ(KeyValueStore::GetInt("key_playergold"), 2500);
        EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("key_gamevolume"), 0.5f);

        // New progress is kept, in this session and the next.
        KeyValueStore::SetInt("key_playergold", 3000);
        KeyValueStore::Close();
        ASSERT_TRUE(KeyValueStore::Open(path));
        EXPECT_EQ(KeyValueStore::GetInt("key_playergold"), 3000);
        // Still one Error after the second opening: the fresh store is sound, so recovery must not
        // run again.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        KeyValueStore::Close();
    }
}

TEST(KeyValueStoreFile, AnEmptyStoreFileSaysTheSaveWasEmpty)
{
    TempFolder temp;
    const std::string path = temp / "prefs.db";
    // SQLite accepts a zero-length file as a new database without complaint, so the warning has to
    // come from the store's own check.
    ASSERT_TRUE(engine::Files::WriteAllText(path, ""));
    engine::LogCapture log;
    ASSERT_TRUE(KeyValueStore::Open(path));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was empty; there is no saved progress to load")) << log.Text();
    KeyValueStore::SetInt("fresh", 1);
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(path));
    EXPECT_EQ(KeyValueStore::GetInt("fresh"), 1);
    KeyValueStore::Close();
}

TEST(KeyValueStoreFile, AReadOnlyFolderShowsTheSavedProgressAndSaysOnceThatNothingIsSaved)
{
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TempFolder temp;
    // The store gets a folder of its own, because the permissions of that folder are changed
    // below.
    const std::string folder = temp / "data";
    const std::string path = folder + "/prefs.db";
    WriteStore(path);
    const std::string before = engine::Files::ReadAllText(path).value_or("");
    // Read and execute without write: existing files can still be opened, but none can be created
    // beside them, such as the journal SQLite needs for a change.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    engine::LogCapture log;
    ASSERT_TRUE(KeyValueStore::Open(path));
    EXPECT_EQ(KeyValueStore::GetInt("key_playergold"), 2500);
    EXPECT_EQ(KeyValueStore::GetString("key_Constellation_Level_1000"), "1000_0_5_1_3");
    KeyValueStore::SetInt("key_playergold", 2600);
    EXPECT_EQ(KeyValueStore::GetInt("key_playergold"), 2600) << "the session plays on";
    KeyValueStore::Close();
    // Counted after Close, so the opening, the set and the closing together may give just one
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "progress from now on will not be saved"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    // Byte-for-byte equality shows that the session's change did not leak into the saved file.
    EXPECT_EQ(engine::Files::ReadAllText(path), before);
    // Write permission is restored because the files inside could not be deleted without it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST(KeyValueStoreFile, AClosedStoreLogsAndGivesFallbacks)
{
    // Makes sure no store is open, whatever ran before; closing a closed store must be harmless.
    KeyValueStore::Close();
    engine::LogCapture log;
    KeyValueStore::SetInt("lost", 1);
    EXPECT_EQ(KeyValueStore::GetInt("lost", 9), 9);
    EXPECT_FALSE(KeyValueStore::HasKey("lost"));
    // One warning each for the set, the get and the key check.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// The child writes and reports each completed call through a pipe; the parent kills it with
// SIGKILL at some point and then checks that everything reported made it to the file.
class KilledWriter
{
public:
    // `write(i)` does the i-th change; the child reports i after it returns.
    template <typename Write> KilledWriter(const std::string& path, int killAfter, Write write)
    {
        int fds[2];
        if (::pipe(fds) != 0)
        {
            // Leaves killed_ false and the count at 0, so a test that asserts Killed() fails
            // instead of passing on no data.
            return;
        }
        pid_t child = ::fork();
        if (child == 0)
        {
            ::close(fds[0]);
            // The child opens its own connection, since an SQLite connection must not be carried
            // across fork. Callers therefore close the store before building this object.
            if (!KeyValueStore::Open(path))
            {
                ::_exit(2);
            }
            // The loop has no end of its own: the child leaves by the kill or when a report cannot
            // be written.
            for (int i = 0;; ++i)
            {
                write(i);
                // The report is sent after write(i) has returned, so a number in the pipe means a
                // completed change. An int is small enough for the pipe to take it whole, so a
                // kill cannot leave half a number.
                if (::write(fds[1], &i, sizeof i) != sizeof i)
                {
                    ::_exit(3);
                }
            }
        }
        ::close(fds[1]);
        // The parent has closed its write end, so read gives 0 once the child is gone and the pipe
        // is drained; with that end open, the loops would hang.
        int index = 0;
        while (::read(fds[0], &index, sizeof index) == sizeof index)
        {
            // Indexes start at 0, so index 149 means 150 completed changes.
            acknowledged_ = index + 1;
            if (acknowledged_ == killAfter)
            {
                ::kill(child, SIGKILL);
                break;
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that left through _exit did not end by a signal, so a failed opening or report
        // shows up as not killed.
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // Reports written before the kill landed are still in the pipe.
        while (::read(fds[0], &index, sizeof index) == sizeof index)
        {
            acknowledged_ = index + 1;
        }
        ::close(fds[0]);
    }

    int Acknowledged() const { return acknowledged_; }
    bool Killed() const { return killed_; }

private:
    int acknowledged_ = 0;
    bool killed_ = false;
};

TEST(KeyValueStoreKill, EveryCompletedSetSurvivesSigkill)
{
    TempFolder temp;
    std::string path = temp / "prefs.db";
    KeyValueStore::Close();
    KilledWriter writer(path, 150, [](int i) {
        KeyValueStore::SetInt("int" + std::to_string(i), i);
        // Lengths run from 0 to 49 and start over, so empty strings are covered too, at i = 0, 50,
        // 100.
        KeyValueStore::SetString("text" + std::to_string(i), std::string(static_cast<size_t>(i % 50), 'x'));
    });
    ASSERT_TRUE(writer.Killed());
    // The child keeps writing until the signal lands, so it may get past 150.
    ASSERT_GE(writer.Acknowledged(), 150);

    ASSERT_TRUE(KeyValueStore::Open(path));
    for (int i = 0; i < writer.Acknowledged(); ++i)
    {
        // The fallbacks -1 and "?" can equal no stored value, so a missing key cannot pass for a
        // present one.
        ASSERT_EQ(KeyValueStore::GetInt("int" + std::to_string(i), -1), i);
        ASSERT_EQ(KeyValueStore::GetString("text" + std::to_string(i), "?"), std::string(size_t(i % 50), 'x'));
    }
    KeyValueStore::Close();
}

TEST(KeyValueStoreKill, ABatchIsWhollyThereOrWhollyAbsentAfterSigkill)
{
    TempFolder temp;
    std::string path = temp / "prefs.db";
    constexpr int kKeys = 6;
    KeyValueStore::Close();
    KilledWriter writer(path, 60, [](int i) {
        // The batch ends when the lambda returns, before the child sends its report, so a reported
        // batch has been committed.
        KeyValueStore::Batch batch;
        for (int k = 0; k < kKeys; ++k)
        {
            KeyValueStore::SetInt("b" + std::to_string(i) + "_" + std::to_string(k), i);
        }
    });
    ASSERT_TRUE(writer.Killed());

    ASSERT_TRUE(KeyValueStore::Open(path));
    // Looks past the last report, because the child may have died after a commit but before
    // reporting it, or in the middle of a batch.
    for (int i = 0; i < writer.Acknowledged() + 5; ++i)
    {
        int present = 0;
        for (int k = 0; k < kKeys; ++k)
        {
            present += KeyValueStore::HasKey("b" + std::to_string(i) + "_" + std::to_string(k)) ? 1 : 0;
        }
        if (i < writer.Acknowledged())
        {
            ASSERT_EQ(present, kKeys) << "batch " << i;
        }
        else
        {
            // An unreported batch may have gone either way, but 1 to 5 of its 6 keys would mean a
            // torn transaction.
            ASSERT_TRUE(present == 0 || present == kKeys) << "batch " << i << " half written";
        }
    }
    KeyValueStore::Close();
}
} // namespace
