/*
 * Keeps typed values under text keys in an SQLite table, with one connection and four prepared
 * statements held in a process-wide StoreState. Open chooses the way in: a plain open, a rescue of
 * damaged rows into a fresh file, a fresh file after an unreadable one is set aside, or a copy in
 * memory when the file cannot be written. Reads pass through Row and Lookup, writes through Store
 * or Run, and a Batch groups them in one transaction. Open must come first. The connection is
 * opened without SQLite's mutex, so calls from several threads must not overlap.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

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

// Finalizing twice is harmless: the handle is cleared, and SQLite ignores a null one.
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
    // Number of Batch objects alive. It counts on while no store is open, so that Open can pick up
    // a batch begun earlier.
    int batchDepth = 0;
    // True only after a BEGIN that succeeded, so a COMMIT is never sent without one.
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
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the statement
    // runs. Passing the length keeps NUL characters inside the text.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Every committed change must survive the process being killed right after the call returns, and
// FULL also keeps it across a power loss; the WAL keeps that to one sync per change.
bool Configure(sqlite3* db)
{
    // The order matters: preparing a statement looks up its table, so the schema must exist first.
    // The chain stops at the first failure and may leave some statements prepared, which the
    // caller clears with FinalizeAll. A store in memory keeps its own journal mode without an
    // error, so the same setup serves it.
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

// Has to run before sqlite3_close, which refuses to close a connection that still has statements.
void FinalizeAll()
{
    StoreState& state = State();
    state.select.Finalize();
    state.upsert.Finalize();
    state.remove.Finalize();
    state.removeAll.Finalize();
}

// The check answers with a single row "ok", or with rows that describe problems, so the first row
// decides. A check that cannot even be prepared counts as failed.
bool QuickCheckPasses(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
    {
        return false;
    }
    const bool ok = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) != nullptr &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return ok;
}

// One stored entry as it is copied from a damaged or read-only store.
struct Entry
{
    std::string type;
    // SQLite's code for the kind of value; it tells Insert which of the three fields below to
    // bind.
    int valueType = SQLITE_NULL;
    long long integer = 0;
    double real = 0.0;
    std::string text;
};
using Entries = std::map<std::string, Entry>;

bool KnownType(const std::string& type)
{
    return type == kInt || type == kFloat || type == kText;
}

// The rows SQLite can still read, from the front and from the back, so a damaged page in the
// middle costs only the rows on it.
void ReadRows(sqlite3* db, Entries& entries)
{
    // If the row of key 5 out of 1 to 9 cannot be read, the first pass stops after 4 and the
    // second brings 9 down to 6. In a sound table the second pass finds only known keys, and
    // emplace leaves those as they are.
    for (const char* sql : {"SELECT key, type, value FROM entries ORDER BY key",
                            "SELECT key, type, value FROM entries ORDER BY key DESC"})
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(statement);
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            const unsigned char* key = sqlite3_column_text(statement, 0);
            const unsigned char* type = sqlite3_column_text(statement, 1);
            if (key == nullptr || type == nullptr || !KnownType(reinterpret_cast<const char*>(type)))
            {
                continue;
            }
            Entry entry;
            entry.type = reinterpret_cast<const char*>(type);
            // The type must be asked for first, because the reads below may convert the value, and
            // after that SQLite's answer is undefined.
            entry.valueType = sqlite3_column_type(statement, 2);
            entry.integer = sqlite3_column_int64(statement, 2);
            entry.real = sqlite3_column_double(statement, 2);
            if (const unsigned char* text = sqlite3_column_text(statement, 2))
            {
                // The size is taken after the text, so it belongs to the converted form.
                entry.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            }
            entries.emplace(reinterpret_cast<const char*>(key), std::move(entry));
        }
        sqlite3_finalize(statement);
    }
}

// The store's pages read straight from the file, for the rows a damaged inner page (often the
// table's root) hides from SQLite. Free pages are skipped: they hold stale rows.
class LeafReader
{
public:
    // A file that cannot be read leaves the data empty, and Read then returns at its size check.
    explicit LeafReader(const std::string& path)
    {
        std::optional<std::string> bytes = Files::ReadAllText(path);
        data_ = bytes.value_or("");
    }

    void Read(Entries& entries) const
    {
        if (data_.size() < 100 || data_.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        {
            return;
        }
        // Two bytes cannot hold 65536, so the format writes that page size as 1. Byte 20 is the
        // number of bytes reserved at the end of each page; cells use only the rest.
        std::size_t pageSize = Big(16, 2);
        pageSize = pageSize == 1 ? 65536 : pageSize;
        const std::size_t usable = pageSize - Byte(20);
        if (pageSize < 512 || usable < 480)
        {
            return;
        }
        const std::size_t pages = data_.size() / pageSize;
        const std::set<std::size_t> free = FreePages(pageSize, pages);
        // Pages count from 1, so with 4096-byte pages, page 3 starts at byte 8192. Page 1 is
        // passed over because it holds the file header and the schema. A last page that was cut
        // short is not counted.
        for (std::size_t page = 2; page <= pages; ++page)
        {
            if (free.count(page) == 0)
            {
                ReadLeaf((page - 1) * pageSize, pageSize, usable, entries);
            }
        }
    }

private:
    // A position past the end reads as 0, so offsets taken from a damaged file cannot lead outside
    // the buffer.
    std::size_t Byte(std::size_t at) const { return at < data_.size() ? static_cast<unsigned char>(data_[at]) : 0; }
    // Numbers in the file are big-endian: the bytes 0x10 0x00 give 4096.
    std::size_t Big(std::size_t at, int bytes) const
    {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
        {
            value = value << 8 | Byte(at + static_cast<std::size_t>(i));
        }
        return value;
    }
    // A varint at `at`; false when it runs past `end`.
    bool Varint(std::size_t& at, std::size_t end, std::uint64_t& value) const
    {
        // Each byte adds 7 bits, and its top bit says that more follow; the ninth byte adds all 8.
        // The bytes 0x81 0x00 give 1 and then 1 * 128 + 0 = 128. `at` ends behind the last byte
        // read.
        value = 0;
        for (int i = 0; i < 9; ++i)
        {
            if (at >= end)
            {
                return false;
            }
            const std::size_t byte = Byte(at++);
            if (i == 8)
            {
                value = value << 8 | byte;
                return true;
            }
            value = value << 7 | (byte & 0x7f);
            if ((byte & 0x80) == 0)
            {
                return true;
            }
        }
        return true;
    }

    std::set<std::size_t> FreePages(std::size_t pageSize, std::size_t pages) const
    {
        std::set<std::size_t> free;
        // The header names the first trunk page. A trunk holds the number of the next trunk, a
        // count, and then that many free page numbers. A trunk already in the set ends the walk,
        // so a damaged chain that loops cannot run forever.
        std::size_t trunk = Big(32, 4);
        while (trunk >= 2 && trunk <= pages && free.insert(trunk).second)
        {
            const std::size_t base = (trunk - 1) * pageSize;
            // A damaged count is cut to what fits on a page: 4096 / 4 - 2 = 1022 numbers.
            const std::size_t leaves = std::min<std::size_t>(Big(base + 4, 4), pageSize / 4 - 2);
            for (std::size_t i = 0; i < leaves; ++i)
            {
                free.insert(Big(base + 8 + 4 * i, 4));
            }
            trunk = Big(base, 4);
        }
        return free;
    }

    void ReadLeaf(std::size_t base, std::size_t pageSize, std::size_t usable, Entries& entries) const
    {
        // Rows of a table without row ids sit in its index pages, inner ones (which lead each cell
        // with a child page number) as well as leaves.
        constexpr std::size_t kIndexInner = 0x02;
        constexpr std::size_t kIndexLeaf = 0x0a;
        const std::size_t type = Byte(base);
        if (type != kIndexLeaf && type != kIndexInner)
        {
            return;
        }
        // The header of an inner page is 4 bytes longer, as it also holds the rightmost child's
        // page number.
        const std::size_t header = type == kIndexLeaf ? 8 : 12;
        const std::size_t skip = type == kIndexLeaf ? 0 : 4;
        const std::size_t cells = Big(base + 3, 2);
        // The longest payload that an index page keeps whole. With 4096 usable bytes it is 4084 *
        // 64 / 255 - 23 = 1002; anything longer continues on overflow pages.
        const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23;
        // The second test keeps the two-byte cell offsets within the page, whatever cell count a
        // damaged header claims.
        for (std::size_t c = 0; c < cells && header + 2 * c + 1 < pageSize; ++c)
        {
            std::size_t at = base + Big(base + header + 2 * c, 2) + skip;
            const std::size_t end = base + pageSize;
            std::uint64_t payload = 0;
            // Varint has moved `at` to the start of the payload by the time the later tests run.
            // The payload is held against maxLocal before it is added to `at`, so a huge broken
            // value cannot wrap the sum.
            if (at <= base || !Varint(at, end, payload) || payload > maxLocal || at + payload > end)
            {
                continue; // spills onto overflow pages, or the cell is broken
            }
            ReadRecord(at, at + payload, entries);
        }
    }

    // A row of entries: (key text, type text, value).
    void ReadRecord(std::size_t at, std::size_t end, Entries& entries) const
    {
        // A record starts with the size of its header, that size field included, followed by one
        // serial number per column and then the values without gaps.
        std::uint64_t headerSize = 0;
        const std::size_t start = at;
        if (!Varint(at, end, headerSize) || start + headerSize > end)
        {
            return;
        }
        std::vector<std::uint64_t> serials;
        while (at < start + headerSize)
        {
            std::uint64_t serial = 0;
            if (!Varint(at, start + headerSize, serial))
            {
                return;
            }
            serials.push_back(serial);
        }
        // Odd serials from 13 on mean text, and both key and type must be text. Anything but three
        // columns is not a row of this table.
        if (serials.size() != 3 || serials[0] < 13 || serials[0] % 2 == 0 || serials[1] < 13 || serials[1] % 2 == 0)
        {
            return;
        }
        at = start + headerSize;
        // Takes the next text and moves `at` behind it, so it must be called in column order.
        // Serial 17 means (17 - 13) / 2 = 2 bytes.
        auto text = [&](std::uint64_t serial, std::string& out) {
            const std::size_t length = static_cast<std::size_t>((serial - 13) / 2);
            if (at + length > end)
            {
                return false;
            }
            out = data_.substr(at, length);
            at += length;
            return true;
        };
        std::string key;
        Entry entry;
        if (!text(serials[0], key) || !text(serials[1], entry.type) || !KnownType(entry.type))
        {
            return;
        }
        const std::uint64_t serial = serials[2];
        // Serials 1 to 6 are integers of these widths; the leading 0 only lets the serial serve as
        // the index.
        static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
        if (serial >= 1 && serial <= 6)
        {
            const int bytes = kIntBytes[serial];
            if (at + static_cast<std::size_t>(bytes) > end)
            {
                return;
            }
            std::uint64_t raw = Big(at, bytes);
            // One byte 0xFE reads as 254; its top bit is set, so the upper 56 bits are filled and
            // the value becomes -2. Eight bytes are left out, since they need no filling and a
            // shift by 64 is undefined.
            if (bytes < 8 && (raw >> (bytes * 8 - 1)) != 0)
            {
                raw |= ~std::uint64_t(0) << (bytes * 8); // sign extension
            }
            entry.valueType = SQLITE_INTEGER;
            entry.integer = static_cast<long long>(raw);
        }
        else if (serial == 8 || serial == 9)
        {
            // These two serials stand for the values 0 and 1 themselves, with no bytes in the
            // record.
            entry.valueType = SQLITE_INTEGER;
            entry.integer = serial == 9 ? 1 : 0;
        }
        else if (serial == 7)
        {
            if (at + 8 > end)
            {
                return;
            }
            const std::uint64_t raw = Big(at, 8);
            // Big has already put the bytes into the machine's order, so the bits can be copied as
            // they are into the double.
            std::memcpy(&entry.real, &raw, sizeof entry.real);
            entry.valueType = SQLITE_FLOAT;
        }
        else if (serial >= 13 && serial % 2 == 1)
        {
            if (!text(serial, entry.text))
            {
                return;
            }
            entry.valueType = SQLITE_TEXT;
        }
        else
        {
            // Nulls and blobs end here, since none of the three entry types is stored that way.
            return;
        }
        entries.emplace(std::move(key), std::move(entry)); // a row SQLite read itself wins
    }

    std::string data_;
};

// Opens and prepares the store; "unreadable" tells a file that is not a database from one that is
// only busy or out of reach, which must be left alone.
sqlite3* OpenDatabase(const std::string& path, bool& unreadable, bool* damaged = nullptr)
{
    unreadable = false;
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        Log::Error(Format("KeyValueStore: could not open {0}: {1}", path, LastError(db)));
        // A failed open usually still hands back a connection, which carries the error text and
        // must be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock before an operation gives up as busy.
    sqlite3_busy_timeout(db, 2000);
    // Opening alone does not read the file, so this query is what shows whether it is a database.
    // Other errors, such as busy, are left for Configure to run into.
    int probe = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (probe == SQLITE_NOTADB || probe == SQLITE_CORRUPT)
    {
        unreadable = true;
        sqlite3_close(db);
        return nullptr;
    }
    // The probe reads page 1 only; a damaged page further in would fail every later write.
    if (damaged != nullptr && path != ":memory:" && !QuickCheckPasses(db))
    {
        *damaged = true;
        // Handed back without Configure: no statement is prepared, so it serves only for reading
        // the rows out, and the caller has to close it.
        return db;
    }
    if (!Configure(db))
    {
        // Configure may have prepared some statements before it failed, and they would keep the
        // connection from closing.
        FinalizeAll();
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A file that is not a store of ours is kept under another name, so nothing in it is lost, and
// the game goes on with a fresh store.
bool SetAside(const std::string& path, std::string* keptAs = nullptr)
{
    // Whole seconds since the epoch, so that files kept at different times get different names;
    // rename would replace an existing one.
    auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    std::string kept = Format("{0}.unreadable-{1}", path, stamp);
    if (std::rename(path.c_str(), kept.c_str()) != 0)
    {
        return false;
    }
    // The side files belong to the old file: the WAL may hold its latest commits, and it must not
    // lie beside the fresh store that takes over the name.
    for (const char* suffix : {"-wal", "-shm"})
    {
        if (Files::Exists(path + suffix))
        {
            std::rename((path + suffix).c_str(), (kept + suffix).c_str());
        }
    }
    if (keptAs != nullptr)
    {
        *keptAs = kept;
        // With keptAs given, the caller writes a log line of its own, as Rescue does.
        return true;
    }
    Log::Error(Format("KeyValueStore: {0} could not be read as a store; it was kept as {1}", path, kept));
    return true;
}

// Uses the shared upsert statement, so OpenDatabase must have configured this same connection just
// before. One transaction around the loop saves a sync per row.
void Insert(sqlite3* db, const Entries& entries)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = State().upsert.handle;
    for (const auto& [key, entry] : entries)
    {
        Bind(statement, 1, key);
        Bind(statement, 2, entry.type);
        switch (entry.valueType)
        {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(statement, 3, entry.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(statement, 3, entry.real);
            break;
        case SQLITE_NULL:
            sqlite3_bind_null(statement, 3);
            break;
        // Text ends here, and so does a blob copied by ReadRows, which is stored as text.
        default:
            Bind(statement, 3, entry.text);
            break;
        }
        sqlite3_step(statement);
        sqlite3_reset(statement);
        // Reset leaves the old bindings in place, so they are cleared before the next row.
        sqlite3_clear_bindings(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The entries of a store the game cannot write, read without taking a lock or a journal.
Entries ReadOnlyEntries(const std::string& path)
{
    Entries entries;
    std::string uri = "file:";
    for (char c : path)
    {
        // In a URI these characters would start the query or the fragment or an escape, so the
        // file name "a#b" is written as "a%23b".
        if (c == '?' || c == '#' || c == '%')
        {
            uri += Format("%{0}", c == '?' ? "3F" : c == '#' ? "23" : "25");
        }
        else
        {
            uri += c;
        }
    }
    // The first form still takes the WAL into account but may need side files that a read-only
    // folder does not allow. The second treats the file as unchanging and skips locks and the WAL,
    // so it is tried only when the first gave no entries.
    for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"})
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
        {
            ReadRows(db, entries);
        }
        sqlite3_close(db);
        if (!entries.empty())
        {
            break;
        }
    }
    return entries;
}

// The selected row of a key, reset when it goes out of scope.
class Row
{
public:
    // All rows share the one select statement, so only one Row may be alive at a time.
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
        // Without the reset the select would keep its read open, and SQLite would refuse the next
        // Bind on it.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    bool Found() const { return found_; }
    std::string Type() const
    {
        // Result columns count from 0 and parameters from 1: here 0 is the type and 1 the value.
        const unsigned char* text = sqlite3_column_text(State().select.handle, 0);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    int ValueType() const { return sqlite3_column_type(State().select.handle, 1); }
    sqlite3_stmt* Statement() const { return State().select.handle; }

private:
    bool found_ = false;
};

// Guards the public calls; the key and the action only feed the log line.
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
    // A missing key is an ordinary case and is not logged.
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
    // The type label and the value are separate columns and may disagree, for example "int" beside
    // a null.
    if (row.ValueType() != valueType)
    {
        Log::Info(Format("KeyValueStore: the stored {1} value of {0} is malformed; the fallback is used", key,
                         type));
        return false;
    }
    return true;
}

// bindValue fills parameter 3, which is the only step that differs between the setters. A failed
// write is logged and not reported to the caller. Outside a transaction, each call commits by
// itself.
template <typename BindValue> void Store(const std::string& key, const char* type, BindValue bindValue)
{
    if (!Ready(key, "writing"))
    {
        return;
    }
    sqlite3_stmt* statement = State().upsert.handle;
    Bind(statement, 1, key);
    // SQLITE_STATIC skips the copy, which is allowed because the type names are constants that
    // live as long as the program.
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    bindValue(statement, 3);
    if (sqlite3_step(statement) != SQLITE_DONE)
    {
        Log::Error(Format("KeyValueStore: could not write {0}: {1}", key, LastError(State().db)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// Runs one of the shared delete statements; any parameter must be bound before the call.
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
        // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
        // at the first write. If it fails, the flag stays false and the writes commit one by one.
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
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        // Rolling back drops all that the batch wrote.
        Execute(state.db, "ROLLBACK");
    }
}
} // namespace

namespace
{
// The store and its journal files can be made or changed: the file (when there is one) and its folder.
bool Writable(const std::string& path)
{
    // The folder counts as well, because SQLite creates its side files there and SetAside renames
    // there.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
    {
        return false;
    }
    // A file that does not exist yet passes, as a writable folder is enough to create it.
    return !Files::Exists(path) || access(path.c_str(), W_OK) == 0;
}

// A store with a damaged page: the rows that can still be read go into a fresh store, and the
// damaged file is kept aside like an unreadable one.
sqlite3* Rescue(sqlite3* damagedDb, const std::string& path)
{
    Entries entries;
    // SQLite's own reading goes first, because LeafReader adds only keys that are still absent.
    // The connection is closed before the raw read, since closing the last one normally folds the
    // WAL into the file.
    ReadRows(damagedDb, entries);
    sqlite3_close(damagedDb);
    LeafReader(path).Read(entries);
    std::string kept;
    if (!SetAside(path, &kept))
    {
        Log::Error(Format("KeyValueStore: {0} is damaged and could not be kept aside; it is not opened", path));
        return nullptr;
    }
    bool unreadable = false;
    // No damage pointer is passed: the file was just moved away, so this creates a new one that
    // needs no check.
    sqlite3* db = OpenDatabase(path, unreadable);
    if (db == nullptr)
    {
        return nullptr;
    }
    Insert(db, entries);
    Log::Error(Format("KeyValueStore: {0} was damaged; it was kept as {1}, and its {2} readable entries were copied "
                      "into a fresh store",
                      path, kept, entries.size()));
    return db;
}

// A store the game cannot write (a read-only folder or file): its entries are copied into a store
// in memory, so the saved progress shows and this session plays on, and nothing is written.
sqlite3* OpenReadOnly(const std::string& path)
{
    // If nothing can be read, the session starts with an empty store and the log line reports 0
    // entries.
    Entries entries = ReadOnlyEntries(path);
    bool unreadable = false;
    sqlite3* db = OpenDatabase(":memory:", unreadable);
    if (db == nullptr)
    {
        return nullptr;
    }
    Insert(db, entries);
    Log::Warning(Format("KeyValueStore: {0} cannot be written; the {1} saved entries are shown, but progress from "
                        "now on will not be saved",
                        path, entries.size()));
    return db;
}
} // namespace

bool KeyValueStore::Open(const std::string& path)
{
    // Closing first matters, as Configure writes new handles over the shared statements and would
    // leak the old ones.
    Close();
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (path != ":memory:" && !folder.empty())
    {
        Files::CreateFolder(folder);
    }
    std::error_code error;
    // SQLite takes an empty file for a new database, so without this line lost progress would pass
    // unnoticed.
    if (path != ":memory:" && std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0)
    {
        Log::Warning(Format("KeyValueStore: {0} was empty; there is no saved progress to load", path));
    }
    bool unreadable = false;
    bool damaged = false;
    sqlite3* db = nullptr;
    if (path != ":memory:" && !Writable(path))
    {
        db = OpenReadOnly(path);
    }
    else if ((db = OpenDatabase(path, unreadable, &damaged)) != nullptr && damaged)
    {
        // Rescue closes the connection it is given, so db must take the result, even a null one.
        db = Rescue(db, path);
    }
    else if (unreadable)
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
    // Reached when the file was busy, out of reach or could not be rescued; the session then goes
    // on with a copy in memory. A file that is still unreadable is left out, and Open fails.
    if (db == nullptr && path != ":memory:" && !unreadable)
    {
        db = OpenReadOnly(path);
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

// Commits, then finalizes, then closes: SQLite does not close while statements remain, and closing
// with a transaction open would roll it back. batchDepth is left alone, so a living Batch carries
// on in the next store.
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
        // This variant takes the handle anyway and lets SQLite free it once the last statement is
        // gone.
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
    // True for an entry of whatever type, so a getter may still return its fallback for this key.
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
    // SQLite integers have 64 bits; a stored 3000000000 does not fit a 32-bit int, and a cast
    // would silently change it.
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
    // SetFloat widened the value to a double, which is exact, so narrowing it here gives back the
    // same float.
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
    // Copied while the row is alive, because its reset makes the pointer invalid.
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
    // Capturing by reference is enough, as Store calls the lambda before it returns.
    Store(key, kText, [&value](sqlite3_stmt* s, int i) { Bind(s, i, value); });
}

void KeyValueStore::DeleteKey(const std::string& key)
{
    if (!Ready(key, "deleting"))
    {
        return;
    }
    Bind(State().remove.handle, 1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is not logged as an error.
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
    // Only the outermost batch opens the transaction: with two nested ones the depth goes 0, 1, 2,
    // 1, 0, with BEGIN at the first step and COMMIT at the last.
    if (State().batchDepth++ == 0)
    {
        BeginTransaction();
    }
}

KeyValueStore::Batch::~Batch()
{
    // Leaving the scope commits, also when an exception causes it; a batch has no way to take its
    // writes back.
    if (--State().batchDepth == 0)
    {
        CommitTransaction();
    }
}

} // namespace engine
