#include "engine/storage/KeyValueStore.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include <sqlite3.h>

namespace engine
{
namespace
{
// How each entry records its type; a value read as another type gives the caller's fallback.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kText = "text";

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS entries ("
                                " key TEXT PRIMARY KEY NOT NULL,"
                                " type TEXT NOT NULL,"
                                " value) WITHOUT ROWID";

struct Statement
{
    sqlite3_stmt* handle = nullptr;
    void Finalize()
    {
        sqlite3_finalize(handle);
        handle = nullptr;
    }
};

struct StoreState
{
    sqlite3* db = nullptr;
    std::string path;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    int batchDepth = 0;
    bool inTransaction = false;
};

StoreState& State()
{
    static StoreState state;
    return state;
}

std::string LastError(sqlite3* db)
{
    return db != nullptr ? sqlite3_errmsg(db) : "no database";
}

bool Execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
    {
        Log::Error(Format("KeyValueStore: \"{0}\" failed: {1}", sql, message != nullptr ? message : "?"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Prepare(sqlite3* db, Statement& statement, const char* sql)
{
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr) != SQLITE_OK)
    {
        Log::Error(Format("KeyValueStore: could not prepare \"{0}\": {1}", sql, LastError(db)));
        return false;
    }
    return true;
}

void Bind(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Every committed change must survive the process being killed right after the call returns, and
// FULL also keeps it across a power loss; the WAL keeps that to one sync per change.
bool Configure(sqlite3* db)
{
    StoreState& state = State();
    return Execute(db, "PRAGMA journal_mode=WAL") && Execute(db, "PRAGMA synchronous=FULL") &&
           Execute(db, kSchema) &&
           Prepare(db, state.select, "SELECT type, value FROM entries WHERE key = ?1") &&
           Prepare(db, state.upsert,
                   "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
           Prepare(db, state.remove, "DELETE FROM entries WHERE key = ?1") &&
           Prepare(db, state.removeAll, "DELETE FROM entries");
}

void FinalizeAll()
{
    StoreState& state = State();
    state.select.Finalize();
    state.upsert.Finalize();
    state.remove.Finalize();
    state.removeAll.Finalize();
}

// Opens and prepares the store; "unreadable" tells a file that is not a database from one that is
// only busy or out of reach, which must be left alone.
sqlite3* OpenDatabase(const std::string& path, bool& unreadable)
{
    unreadable = false;
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        Log::Error(Format("KeyValueStore: could not open {0}: {1}", path, LastError(db)));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    int probe = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (probe == SQLITE_NOTADB || probe == SQLITE_CORRUPT)
    {
        unreadable = true;
        sqlite3_close(db);
        return nullptr;
    }
    if (!Configure(db))
    {
        FinalizeAll();
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A file that is not a store of ours is kept under another name, so nothing in it is lost, and
// the game goes on with a fresh store.
bool SetAside(const std::string& path)
{
    auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    std::string kept = Format("{0}.unreadable-{1}", path, stamp);
    if (std::rename(path.c_str(), kept.c_str()) != 0)
    {
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"})
    {
        if (Files::Exists(path + suffix))
        {
            std::rename((path + suffix).c_str(), (kept + suffix).c_str());
        }
    }
    Log::Error(Format("KeyValueStore: {0} could not be read as a store; it was kept as {1}", path, kept));
    return true;
}

// The selected row of a key, reset when it goes out of scope.
class Row
{
public:
    explicit Row(const std::string& key)
    {
        sqlite3_stmt* statement = State().select.handle;
        Bind(statement, 1, key);
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
        {
            found_ = true;
        }
        else if (rc != SQLITE_DONE)
        {
            Log::Error(Format("KeyValueStore: could not read {0}: {1}", key, LastError(State().db)));
        }
    }
    ~Row()
    {
        sqlite3_stmt* statement = State().select.handle;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    bool Found() const { return found_; }
    std::string Type() const
    {
        const unsigned char* text = sqlite3_column_text(State().select.handle, 0);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    int ValueType() const { return sqlite3_column_type(State().select.handle, 1); }
    sqlite3_stmt* Statement() const { return State().select.handle; }

private:
    bool found_ = false;
};

bool Ready(const std::string& key, const char* action)
{
    if (State().db == nullptr)
    {
        Log::Warning(Format("KeyValueStore: the store is not open; {0} \"{1}\" is ignored", action, key));
        return false;
    }
    return true;
}

// Finds the entry of the key when it holds the wanted type; a mismatch is logged.
bool Lookup(const std::string& key, const char* type, int valueType, const Row& row)
{
    if (!row.Found())
    {
        return false;
    }
    std::string stored = row.Type();
    if (stored != type)
    {
        Log::Info(Format("KeyValueStore: {0} holds a value of type {1}, read as {2}; the fallback is used", key, stored,
                         type));
        return false;
    }
    if (row.ValueType() != valueType)
    {
        Log::Info(Format("KeyValueStore: the stored {1} value of {0} is malformed; the fallback is used", key,
                         type));
        return false;
    }
    return true;
}

template <typename BindValue> void Store(const std::string& key, const char* type, BindValue bindValue)
{
    if (!Ready(key, "writing"))
    {
        return;
    }
    sqlite3_stmt* statement = State().upsert.handle;
    Bind(statement, 1, key);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    bindValue(statement, 3);
    if (sqlite3_step(statement) != SQLITE_DONE)
    {
        Log::Error(Format("KeyValueStore: could not write {0}: {1}", key, LastError(State().db)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void Run(sqlite3_stmt* statement, const std::string& what)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
    {
        Log::Error(Format("KeyValueStore: could not {0}: {1}", what, LastError(State().db)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void BeginTransaction()
{
    StoreState& state = State();
    if (state.db != nullptr && !state.inTransaction)
    {
        state.inTransaction = Execute(state.db, "BEGIN IMMEDIATE");
    }
}

void CommitTransaction()
{
    StoreState& state = State();
    if (state.db == nullptr || !state.inTransaction)
    {
        return;
    }
    state.inTransaction = false;
    if (!Execute(state.db, "COMMIT"))
    {
        Execute(state.db, "ROLLBACK");
    }
}
} // namespace

bool KeyValueStore::Open(const std::string& path)
{
    Close();
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (path != ":memory:" && !folder.empty())
    {
        Files::CreateFolder(folder);
    }
    bool unreadable = false;
    sqlite3* db = OpenDatabase(path, unreadable);
    if (unreadable)
    {
        if (SetAside(path))
        {
            db = OpenDatabase(path, unreadable);
        }
        else
        {
            Log::Error(Format("KeyValueStore: {0} could not be read as a store", path));
        }
    }
    if (db == nullptr)
    {
        return false;
    }
    StoreState& state = State();
    state.db = db;
    state.path = path;
    // A Batch begun before the store opened still groups what follows.
    if (state.batchDepth > 0)
    {
        BeginTransaction();
    }
    return true;
}

void KeyValueStore::Close()
{
    StoreState& state = State();
    if (state.db == nullptr)
    {
        return;
    }
    CommitTransaction();
    FinalizeAll();
    if (sqlite3_close(state.db) != SQLITE_OK)
    {
        Log::Error(Format("KeyValueStore: closing {0} failed: {1}", state.path, LastError(state.db)));
        sqlite3_close_v2(state.db);
    }
    state.db = nullptr;
    state.path.clear();
}

bool KeyValueStore::IsOpen()
{
    return State().db != nullptr;
}

bool KeyValueStore::HasKey(const std::string& key)
{
    if (!Ready(key, "looking up"))
    {
        return false;
    }
    return Row(key).Found();
}

int KeyValueStore::GetInt(const std::string& key, int fallback)
{
    if (!Ready(key, "reading"))
    {
        return fallback;
    }
    Row row(key);
    if (!Lookup(key, kInt, SQLITE_INTEGER, row))
    {
        return fallback;
    }
    sqlite3_int64 value = sqlite3_column_int64(row.Statement(), 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    {
        Log::Info(Format("KeyValueStore: the stored value of {0} is out of range; the fallback is used", key));
        return fallback;
    }
    return static_cast<int>(value);
}

float KeyValueStore::GetFloat(const std::string& key, float fallback)
{
    if (!Ready(key, "reading"))
    {
        return fallback;
    }
    Row row(key);
    if (!Lookup(key, kFloat, SQLITE_FLOAT, row))
    {
        return fallback;
    }
    return static_cast<float>(sqlite3_column_double(row.Statement(), 1));
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback)
{
    if (!Ready(key, "reading"))
    {
        return fallback;
    }
    Row row(key);
    if (!Lookup(key, kText, SQLITE_TEXT, row))
    {
        return fallback;
    }
    const unsigned char* text = sqlite3_column_text(row.Statement(), 1);
    int size = sqlite3_column_bytes(row.Statement(), 1);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

void KeyValueStore::SetInt(const std::string& key, int value)
{
    Store(key, kInt, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void KeyValueStore::SetFloat(const std::string& key, float value)
{
    // SQLite would keep a NaN as a null, which no later read could use.
    if (std::isnan(value))
    {
        Log::Warning(Format("KeyValueStore: {0} was not changed: the value is not a number", key));
        return;
    }
    Store(key, kFloat, [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void KeyValueStore::SetString(const std::string& key, const std::string& value)
{
    Store(key, kText, [&value](sqlite3_stmt* s, int i) { Bind(s, i, value); });
}

void KeyValueStore::DeleteKey(const std::string& key)
{
    if (!Ready(key, "deleting"))
    {
        return;
    }
    Bind(State().remove.handle, 1, key);
    Run(State().remove.handle, "delete " + key);
}

void KeyValueStore::DeleteAll()
{
    if (!Ready("every key", "deleting"))
    {
        return;
    }
    Run(State().removeAll.handle, "delete every key");
}

KeyValueStore::Batch::Batch()
{
    if (State().batchDepth++ == 0)
    {
        BeginTransaction();
    }
}

KeyValueStore::Batch::~Batch()
{
    if (--State().batchDepth == 0)
    {
        CommitTransaction();
    }
}

} // namespace engine
