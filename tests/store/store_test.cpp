/*
 * These tests run the store against real SQLite files and check what survives: values through a
 * close and reopen, changes through failing saves and a killed process, and unreadable files
 * through being moved aside. Most tests open a Store in an inner block so that its destructor
 * closes the file before the bytes are compared or a second Store reads them. A separate SQLite
 * connection plants rows, holds locks and reads back what was written, and triggers stored in the
 * file log the keys a save touches. The last tests cover file modes, the current store of an
 * engine, and the data folder derived from the environment.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using Value = Store::Value;

// A fresh folder per test, named after it; kept when the test fails.
class TempDir : public test::TempDir {
public:
    TempDir() : test::TempDir("store-" + test::currentTestName()) {}
    // This runs before the base destructor, so the request to keep the folder is made in time. A
    // failure anywhere earlier in the test counts, so a test that loops over cases keeps the
    // folders of the later cases too.
    ~TempDir() {
        if (::testing::Test::HasFailure()) keep();
    }
    // The name comes from the store's own constant, but the moved-aside test spells out
    // "progress.db" in the prefix it expects, so the two have to change together.
    fs::path file() const { return path() / Store::kFileName; }
};

// A file that cannot be opened reads as an empty string, not as an error. Tests that depend on the
// content therefore assert that it is not empty.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates, so the old content is replaced whole. The stream is a temporary that closes
// at the end of the statement, so the bytes are in the file when this returns.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The mask drops the file type and keeps the permission bits together with setuid, setgid and
// sticky. When stat fails, the zeroed struct makes the result 0 after the failure is recorded.
unsigned mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Appends to the file name itself, where the path operator / would add a folder level:
// "progress.db" with "-wal" gives "progress.db-wal", the name SQLite uses for its side file.
std::string withSuffix(const fs::path& p, const char* suffix) {
    return p.string() + suffix;
}

// A second connection to the file, for looking at it behind the store's back.
class Db {
public:
    // The create flag lets test cases build a foreign database from nothing with this class.
    explicit Db(const fs::path& p) {
        EXPECT_EQ(
            sqlite3_open_v2(p.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
        // Waits up to a second for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db_, 1000);
    }
    // Closing rolls back an open transaction. When this is the last connection to a WAL database,
    // SQLite also folds the log into the main file and deletes the side files.
    ~Db() { sqlite3_close_v2(db_); }
    sqlite3* get() { return db_; }

    // Runs the statements of the string in order and stops at the first error, which fails the
    // test without ending it.
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        }
        sqlite3_free(message);
    }

    // Returns the first column of each row as text, with NULL as an empty string. The text is
    // copied at once because SQLite may reuse its buffer at the next step. If the statement does
    // not compile, the failure is recorded, the loop ends at its first step and the result is
    // empty.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.emplace_back(text ? text : "");
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Records, in the file itself, every key a save inserts or updates.
void installWriteRecorder(const fs::path& p) {
    Db db(p);
    // Triggers belong to the database, so they also fire for the store's own connection, inside
    // the transaction of its save. The progress table must already exist, so a store has to have
    // created the file first.
    db.exec(
        "CREATE TABLE written (key TEXT);"
        "CREATE TRIGGER written_insert AFTER INSERT ON progress"
        "  BEGIN INSERT INTO written VALUES (new.key); END;"
        "CREATE TRIGGER written_update AFTER UPDATE ON progress"
        "  BEGIN INSERT INTO written VALUES (new.key); END;");
}

// Rows come back in the order they were logged and repeats are kept, so a key written twice by a
// save would show up twice.
std::vector<std::string> writtenKeys(const fs::path& p) {
    return Db(p).column("SELECT key FROM written ORDER BY rowid");
}

// Empties the log but leaves the triggers in place, so the next save is recorded from a blank
// start.
void clearWritten(const fs::path& p) {
    Db(p).exec("DELETE FROM written");
}

// Floats are compared by bit pattern because == is wrong for this purpose both ways: a NaN differs
// from itself, and 0.0f equals -0.0f although the patterns are 0x00000000 and 0x80000000. The
// index check comes first, so the std::get on b cannot throw.
bool sameBits(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string describe(const Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) {
        return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(*f));
    }
    return "string '" + std::get<std::string>(v) + "'";
}

// The alternative held by the value picks the setter, which lets one table of cases mix the types.
void set(Store& store, const std::string& key, const Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        store.setInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&v)) {
        store.setFloat(key, *f);
    } else {
        store.setString(key, std::get<std::string>(v));
    }
}

// The fallbacks are built on -7, a value that no round-trip case holds, so a key that was lost or
// has another type cannot pass for a correct read.
Value get(const Store& store, const std::string& key, Store::Type type) {
    switch (type) {
        case Store::Type::Int:
            return store.getInt(key, -7);
        case Store::Type::Float:
            return store.getFloat(key, -7.0f);
        case Store::Type::String:
            return store.getString(key, "-7");
    }
    return {};
}

// A valid store file holding `keys` int values, closed.
void makeStoreFile(const fs::path& p, int keys = 3) {
    Store store(p);
    // Each value equals its key's number, so the default file holds key0 = 0, key1 = 1 and key2 =
    // 2. Later tests count on key1 being 1.
    for (int i = 0; i < keys; ++i)
        store.setInt("key" + std::to_string(i), i);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(store.save());
}

// ---------------------------------------------------------------------------------------------

struct RoundTripCase {
    std::string key;
    Value value;
};

std::vector<RoundTripCase> roundTripCases() {
    using namespace std::string_literals;
    // The s suffix matters where a text holds a NUL: a plain literal would be cut there, while
    // "key\0with nul"s keeps all 12 bytes. The int32_t braces settle which alternative of the
    // variant is meant.
    return {
        {"zero", std::int32_t{0}},
        {"negative", std::int32_t{-123456}},
        {"int min", std::int32_t{INT32_MIN}},
        {"int max", std::int32_t{INT32_MAX}},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"smallest subnormal", std::bit_cast<float>(0x00000001u)},
        {"float max", FLT_MAX},
        {"minus infinity", -INFINITY},
        {"nan with payload", std::bit_cast<float>(0x7fc01234u)},
        {"empty string", ""s},
        {"unicode", "Здравствуй, мир — 世界 🎯"s},
        {"nul inside", "before\0after"s},
        {"long", std::string(200000, 'x')},
        {"x'); DROP TABLE t;--", "x'); DROP TABLE progress;-- \"quoted\" %s ?1 :name"s},
        {"", "the empty key"s},
        {"ключ 🔑", std::int32_t{42}},
        {"key\0with nul"s, 1.5f},
    };
}

TEST(StoreRoundTrip, EveryTypeSurvivesCloseAndReopen) {
    TempDir dir;
    const auto cases = roundTripCases();
    {
        // The block destroys this store before the next one opens, so the values below come from
        // the file and not from memory.
        Store store(dir.file());
        for (const auto& c : cases)
            set(store, c.key, c.value);
        ASSERT_TRUE(store.save());
    }
    Store store(dir.file());
    EXPECT_FALSE(store.movedAside());
    // Loading values must not count as changing them.
    EXPECT_FALSE(store.dirty());
    for (const auto& c : cases) {
        SCOPED_TRACE("key '" + c.key + "'");
        EXPECT_TRUE(store.hasKey(c.key));
        // The cast relies on the variant's alternatives standing in the order of Store::Type: int,
        // float, string. Reordering either one breaks these tests.
        const auto type = static_cast<Store::Type>(c.value.index());
        const Value read = get(store, c.key, type);
        EXPECT_TRUE(sameBits(read, c.value)) << describe(read) << " vs " << describe(c.value);
    }

    std::vector<RoundTripCase> sorted = cases;
    // std::string compares bytes as unsigned, so the empty key comes first and the Cyrillic key,
    // whose UTF-8 starts above 0x7f, comes last. entries() is expected in this same order.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
    const auto entries = store.entries();
    // Asserted and not just expected, because the loop indexes both lists with the same i.
    ASSERT_EQ(entries.size(), sorted.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, sorted[i].key);
        EXPECT_EQ(entries[i].type(), static_cast<Store::Type>(sorted[i].value.index()));
        EXPECT_TRUE(sameBits(entries[i].value, sorted[i].value)) << entries[i].key;
    }
    // The metacharacters were data, not SQL.
    EXPECT_EQ(Db(dir.file()).column("SELECT count(*) FROM progress"),
              std::vector<std::string>{std::to_string(cases.size())});
}

TEST(StoreRoundTrip, AWriteOfAnotherTypeReplacesTheValue) {
    // The last two pairs look alike as text or as numbers, so a comparison that ignored the type
    // could take the second write for no change.
    const std::vector<std::pair<Value, Value>> changes = {
        {std::int32_t{5}, std::string("five")},
        {std::string("2.5"), 2.5f},
        {0.0f, std::int32_t{0}},
    };
    TempDir dir;
    for (const auto& [before, after] : changes) {
        SCOPED_TRACE(describe(before) + " then " + describe(after));
        {
            Store store(dir.file());
            set(store, "k", before);
            ASSERT_TRUE(store.save());
            set(store, "k", after);
            EXPECT_TRUE(store.dirty());
            ASSERT_TRUE(store.save());
        }
        Store store(dir.file());
        const auto entries = store.entries();
        // One entry means that the new type took the place of the old row and was not stored next
        // to it.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(sameBits(entries[0].value, after)) << describe(entries[0].value);
        const auto oldType = static_cast<Store::Type>(before.index());
        // An empty in-memory store read through the same helper supplies the expected fallback, so
        // the test need not repeat the helper's numbers.
        EXPECT_TRUE(sameBits(get(store, "k", oldType), get(Store(), "k", oldType)))
            << "the old type reads as the fallback";
    }
}

TEST(StoreRead, AbsentOrOtherTypeKeysGiveTheFallback) {
    Store store;
    store.setInt("an int", 3);
    store.setFloat("a float", 3.0f);
    store.setString("a string", "3");
    // Each present key is read through the two getters of the other types, and "missing" through
    // all three. The numbers are alike on purpose: 3, 3.0f and "3" must not be converted into one
    // another.
    for (const char* key : {"missing", "an int", "a float", "a string"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        if (k != "an int") {
            EXPECT_EQ(store.getInt(k, -9), -9);
        }
        if (k != "a float") {
            EXPECT_EQ(store.getFloat(k, -9.5f), -9.5f);
        }
        if (k != "a string") {
            EXPECT_EQ(store.getString(k, "fallback"), "fallback");
        }
        EXPECT_EQ(store.hasKey(k), k != "missing");
    }
    // With no fallback given, the getters return zero or an empty string.
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getFloat("missing"), 0.0f);
    EXPECT_EQ(store.getString("missing"), "");
}

TEST(StoreCounter, AddsAndSaturatesAtTheInt32Limits) {
    struct Case {
        std::int32_t start;
        std::int32_t delta;
        std::int32_t result;
    };
    // The sum has to be judged before it is narrowed: INT32_MAX - 1 plus 5 passes the limit by 4
    // and stays at INT32_MAX. The last row shows that an extreme operand alone does not saturate,
    // since -1 + INT32_MAX is 2147483646 and fits.
    const Case cases[] = {
        {0, 1, 1},
        {5, -6, -1},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 1, 5, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN + 2, INT32_MIN, INT32_MIN},
        {-1, INT32_MAX, INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        Store store;
        store.setInt("Kills", c.start);
        EXPECT_EQ(store.addInt("Kills", c.delta), c.result);
        EXPECT_EQ(store.getInt("Kills"), c.result);
    }
    Store store;
    // An absent key counts from 0, so adding -2 gives -2.
    EXPECT_EQ(store.addInt("absent", -2), -2);
}

// ---------------------------------------------------------------------------------------------

TEST(StoreSave, AWriteOfTheHeldValueChangesNothing) {
    struct Case {
        const char* name;
        Value held;
        Value written;
        // Whether the write must mark the store dirty and reach the file.
        bool changes;
    };
    // Equality here is by type and bits. Writing the same NaN again is no change although it
    // compares unequal to itself, and 0.0f over -0.0f is a change although the two compare equal.
    const std::vector<Case> cases = {
        {"same int", std::int32_t{7}, std::int32_t{7}, false},
        {"same float", 0.1f, 0.1f, false},
        {"same nan", std::bit_cast<float>(0x7fc00001u), std::bit_cast<float>(0x7fc00001u), false},
        {"same string", std::string("abc"), std::string("abc"), false},
        {"other int", std::int32_t{7}, std::int32_t{8}, true},
        {"zero over negative zero", -0.0f, 0.0f, true},
        {"other string", std::string("abc"), std::string("abd"), true},
        {"same digits, other type", std::int32_t{1}, 1.0f, true},
    };
    TempDir dir;
    {
        Store store(dir.file());
        for (const auto& c : cases)
            set(store, c.name, c.held);
        ASSERT_TRUE(store.save());
    }
    // Installed between the two stores: the first has created the table the triggers hang on, and
    // its initial inserts stay out of the log.
    installWriteRecorder(dir.file());
    Store store(dir.file());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(store, c.name, c.written);
        EXPECT_EQ(store.dirty(), c.changes);
        // A save with nothing to write must succeed as well, so this holds for the unchanged cases
        // too.
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.dirty());
        const auto written = writtenKeys(dir.file());
        EXPECT_EQ(written,
                  c.changes ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        // Without this the keys of earlier cases would still be in the log at the next comparison.
        clearWritten(dir.file());
    }
}

TEST(StoreSave, WritesOnlyTheKeysChangedSinceTheLastSave) {
    TempDir dir;
    // Twenty keys leave many untouched ones, which a save that rewrote everything would reveal in
    // the log.
    makeStoreFile(dir.file(), 20);
    installWriteRecorder(dir.file());
    Store store(dir.file());

    store.setInt("key3", 300);
    store.setInt("key3", 301);  // twice before a save: written once, last value
    store.setFloat("key7", 0.5f);
    store.setString("new key", "hello");
    ASSERT_TRUE(store.save());
    auto written = writtenKeys(dir.file());
    // Sorted because the test does not fix the order in which a save writes its keys.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"key3", "key7", "new key"}));
    clearWritten(dir.file());

    // Neither a save without changes nor a save after setting key3 to the 301 it already holds may
    // add to the log.
    ASSERT_TRUE(store.save());
    store.setInt("key3", 301);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(writtenKeys(dir.file()), std::vector<std::string>{});

    EXPECT_EQ(Store(dir.file()).getInt("key3"), 301);
}

TEST(StoreSave, AFailedSaveKeepsTheChangesForTheNextOne) {
    TempDir dir;
    makeStoreFile(dir.file());
    Store store(dir.file());
    // Clears earlier lines, so that the count below covers the failing saves alone.
    Log::clear();
    {
        Db other(dir.file());
        // Takes the write lock at once, without waiting for a first write, so the store's saves
        // run into a busy database.
        other.exec("BEGIN IMMEDIATE");  // holds the write lock
        store.setInt("key1", 100);
        store.setString("added", "yes");
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(store.save());
            EXPECT_TRUE(store.dirty());
        }
        // Frees the lock. The next save must then write both changes, though neither is set again.
        other.exec("ROLLBACK");
    }
    int errorLines = 0;
    for (const auto& line : Log::recent()) {
        if (line.level == LogLevel::Error &&
            line.text.find(dir.file().string()) != std::string::npos)
            ++errorLines;
    }
    EXPECT_EQ(errorLines, 1) << "one line for a run of failing saves, not one per frame";

    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());
    Store reopened(dir.file());
    EXPECT_EQ(reopened.getInt("key1"), 100);
    EXPECT_EQ(reopened.getString("added"), "yes");
}

TEST(StoreSave, ChangesLeftUnsavedAreWrittenWhenTheStoreCloses) {
    TempDir dir;
    {
        Store store(dir.file());
        store.setInt("level", 4);
    }
    EXPECT_EQ(Store(dir.file()).getInt("level"), 4);
}

// ---------------------------------------------------------------------------------------------

// The child saves a counter (with two keys derived from it, in the same save) in a loop and
// reports every committed value on a pipe; the parent kills it at a varying moment.
TEST(StoreCrash, EverySaveReportedBeforeASigkillIsThere) {
    // The folder is shared by all rounds, so each child carries on from the counter that the
    // killed one before it left behind.
    TempDir dir;
    for (int reportsBeforeKill : {1, 37, 400, 1500, 3000}) {
        SCOPED_TRACE("killed after " + std::to_string(reportsBeforeKill) + " reports");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Store store(dir.file());
            // A store that was moved aside is turned into -1, which the child reports before it
            // exits with 1. The parent then fails on the exit status or on the positive check of
            // the last report.
            std::int32_t n = store.movedAside() ? -1 : store.getInt("counter");
            if (n < 0) {
                (void)!::write(fds[1], &n, sizeof n);
                ::_exit(1);
            }
            for (;;) {
                ++n;
                store.setInt("counter", n);
                store.setString("counter text", std::to_string(n));
                store.setFloat("half counter", static_cast<float>(n) / 2.0f);
                // The number goes down the pipe only after save() has returned true, so whatever
                // the parent reads has been committed. A write this small to a pipe is not split.
                if (store.save() && ::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(2);
            }
        }
        ::close(fds[1]);
        std::int32_t last = 0;
        std::int32_t value = 0;
        // Stops early when the child closes the pipe by exiting, so a child that fails cannot hang
        // the test.
        for (int i = 0; i<reportsBeforeKill&& ::read(fds[0], &value, sizeof value)> 0; ++i) {
            last = value;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The pipe can still hold reports sent between the last read and the kill. They are
        // drained after the child is gone, and reading ends at end of file because the parent
        // closed its own write end.
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            last = value;
        ::close(fds[0]);
        // An exit by the child itself, with code 1 or 2, is not a signal and fails here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_GT(last, 0);

        // Opens the file just as the killed process left it, so any recovery SQLite needs happens
        // here.
        Store store(dir.file());
        EXPECT_FALSE(store.movedAside());
        const std::int32_t counter = store.getInt("counter");
        // At most one save can have committed without being reported.
        EXPECT_GE(counter, last);
        // A kill between the commit and the report leaves the counter one ahead: with 37 as the
        // last report, the file may hold 37 or 38. Anything lower is a lost save.
        EXPECT_LE(counter, last + 1);
        // The two derived keys must match the counter actually found, which shows that a save is
        // applied whole or not at all.
        EXPECT_EQ(store.getString("counter text"), std::to_string(counter));
        EXPECT_EQ(store.getFloat("half counter"), static_cast<float>(counter) / 2.0f);
    }
}

// ---------------------------------------------------------------------------------------------

std::string garbage(std::size_t size, unsigned seed) {
    // The generator's output is fixed by the C++ standard, so a given seed yields the same bytes
    // on every run and a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

struct UnreadableCase {
    std::string name;
    // Must leave a non-empty file at the given path with its connections closed, since the test
    // compares the bytes before and after.
    std::function<void(const fs::path&)> make;
};

std::vector<UnreadableCase> unreadableCases() {
    std::vector<UnreadableCase> cases = {
        {"garbage bytes", [](const fs::path& p) { writeBytes(p, garbage(8192, 1)); }},
        {"a text file", [](const fs::path& p) { writeBytes(p, "level=3\nscore=120\n"); }},
        {"another program's database",
         [](const fs::path& p) {
             // A sound SQLite file, but without the progress table.
             Db(p).exec(
                 "CREATE TABLE scores (name TEXT, points INTEGER);"
                 "INSERT INTO scores VALUES ('ann', 10)");
         }},
        {"a newer schema version",
         [](const fs::path& p) {
             makeStoreFile(p);
             Db(p).exec("PRAGMA user_version = 2");
         }},
        {"a progress table without a primary key",
         [](const fs::path& p) {
             // The version is set to 1, below the 2 of the newer-schema case, so that the missing
             // primary key is what sets this file apart.
             Db(p).exec(
                 "CREATE TABLE progress (key TEXT, type INTEGER, value);"
                 "INSERT INTO progress VALUES ('a', 0, 1); PRAGMA user_version = 1");
         }},
        {"a text value for an int",
         [](const fs::path& p) {
             makeStoreFile(p);
             Db(p).exec("UPDATE progress SET value = 'abc' WHERE key = 'key1'");
         }},
        {"an int out of range",
         [](const fs::path& p) {
             makeStoreFile(p);
             // 4294967296 is 2 to the power 32. Cut down to 32 bits it would read as a believable
             // 0, so the range has to be checked before narrowing.
             Db(p).exec("UPDATE progress SET value = 4294967296 WHERE key = 'key1'");
         }},
        {"an unknown type code",
         [](const fs::path& p) {
             makeStoreFile(p);
             Db(p).exec("UPDATE progress SET type = 9 WHERE key = 'key1'");
         }},
        {"a damaged page",
         [](const fs::path& p) {
             {
                 Store store(p);
                 // 300 values of 100 characters take at least 30000 bytes, enough to pass the
                 // three-page minimum asserted below.
                 for (int i = 0; i < 300; ++i) {
                     store.setString("key" + std::to_string(i), std::string(100, 'v'));
                 }
                 ASSERT_TRUE(store.save());
             }
             std::string bytes = readBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 8200 to 8799, which start 8 bytes into the third 4096-byte page.
             // The file header on the first page stays intact, so the damage does not show until
             // that page is read.
             bytes.replace(2 * 4096 + 8, 600, garbage(600, 2));
             writeBytes(p, bytes);
         }},
        {"one byte", [](const fs::path& p) { writeBytes(p, "x"); }},
        {"a database header and nothing else",
         [](const fs::path& p) {
             makeStoreFile(p);
             // 100 bytes is exactly the length of the SQLite file header.
             writeBytes(p, readBytes(p).substr(0, 100));
         }},
        {"the last whole page missing",
         [](const fs::path& p) {
             // With 300 keys the file has more than two pages, and cutting one whole page leaves a
             // length that is still a multiple of the page size. The page count in the header then
             // no longer matches the file.
             makeStoreFile(p, 300);
             const std::string bytes = readBytes(p);
             ASSERT_GT(bytes.size(), 2 * 4096u);
             writeBytes(p, bytes.substr(0, bytes.size() - 4096));
         }},
    };
    // A torn copy: the end of the last page, where the first rows live, reads back as zeros.
    for (int cut = 1; cut <= 12; ++cut) {
        // The cut is captured by value because the function runs long after the loop variable is
        // gone.
        cases.push_back({"cut by " + std::to_string(cut) + " bytes", [cut](const fs::path& p) {
                             makeStoreFile(p);
                             fs::resize_file(p, fs::file_size(p) - std::uintmax_t(cut));
                         }});
    }
    return cases;
}

// The Error line naming both paths, if there is one.
bool loggedBothPaths(const fs::path& original, const fs::path& moved) {
    for (const auto& line : Log::recent()) {
        // The quote after the original path is needed because the moved path begins with the
        // original one. Without it, a line naming just the moved file would satisfy both searches.
        if (line.level == LogLevel::Error &&
            line.text.find(original.string() + "'") != std::string::npos &&
            line.text.find(moved.string()) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(StoreUnreadable, TheFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    for (const auto& c : unreadableCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.file();
        c.make(file);
        // A leftover WAL would mean that part of the content lies outside the main file, and
        // comparing that file alone would prove too little.
        ASSERT_FALSE(fs::exists(withSuffix(file, "-wal")));
        const std::string original = readBytes(file);
        // An empty file is treated as a new store, so a case that produced one would not test
        // moving aside.
        ASSERT_FALSE(original.empty());
        Log::clear();
        {
            Store store(file);
            ASSERT_TRUE(store.movedAside());
            const fs::path moved = *store.movedAside();
            EXPECT_EQ(moved.parent_path(), dir.path());
            // rfind with position 0 looks at the start alone, so this is a test for a prefix.
            EXPECT_EQ(moved.filename().string().rfind("progress.db.unreadable-", 0), 0u) << moved;
            EXPECT_EQ(readBytes(moved), original);
            EXPECT_TRUE(loggedBothPaths(file, moved));
            EXPECT_TRUE(store.entries().empty());
            // Several of these files hold a key1 that could still be read. Getting the fallback
            // shows that nothing is salvaged from a rejected file.
            EXPECT_EQ(store.getInt("key1", -1), -1);

            store.setInt("after", 1);
            EXPECT_TRUE(store.save());
        }
        Store reopened(file);
        EXPECT_FALSE(reopened.movedAside());
        EXPECT_EQ(reopened.getInt("after"), 1);
        // The replacement has the store's own mode, whatever mode the rejected file had.
        EXPECT_EQ(mode(file), 0600u);
    }
}

// What a file that is not a usable progress database must give.
TEST(StoreBrokenFile, AnEmptyFileIsANewStoreAndAFolderIsMovedAsideWhole) {
    {
        SCOPED_TRACE("zero length: what SQLite and the store create for a new database");
        TempDir dir;
        // One byte more and the file is moved aside, as the "one byte" case shows.
        writeBytes(dir.file(), "");
        {
            Store store(dir.file());
            EXPECT_FALSE(store.movedAside());
            EXPECT_TRUE(store.entries().empty());
            store.setInt("after", 1);
            EXPECT_TRUE(store.save());
        }
        EXPECT_EQ(Store(dir.file()).getInt("after"), 1);
    }
    {
        SCOPED_TRACE("a folder in its place");
        TempDir dir;
        fs::create_directory(dir.file());
        writeBytes(dir.file() / "inside", "kept");
        Log::clear();
        {
            Store store(dir.file());
            ASSERT_TRUE(store.movedAside());
            EXPECT_EQ(readBytes(*store.movedAside() / "inside"), "kept");
            EXPECT_TRUE(loggedBothPaths(dir.file(), *store.movedAside()));
            store.setInt("after", 1);
            EXPECT_TRUE(store.save());
        }
        EXPECT_EQ(Store(dir.file()).getInt("after"), 1);
    }
}

// Runs `body` where `dir` and `file` are read-only. Root writes anywhere, so as root the body
// runs in a child process as the unprivileged "nobody". Returns what `body` found wrong.
std::string withoutWriteAccess(const fs::path& dir, const fs::path& file, bool folderToo,
                               const std::function<std::string()>& body) {
    fs::permissions(file, fs::perms(0444));
    if (folderToo) fs::permissions(dir, fs::perms(0555));
    std::string problems;
    // An ordinary user is already bound by the modes, so the body can run in this process.
    if (::geteuid() != 0) {
        problems = body();
    } else {
        int channel[2];
        if (::pipe(channel) != 0) return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            // This text is sent if either call below fails, so a child that is still root cannot
            // pass unnoticed. The group goes first, because after setuid the process no longer has
            // the right to change it.
            std::string found = "cannot drop root";
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) found = body();
            (void)!::write(channel[1], found.data(), found.size());
            ::_exit(0);
        }
        ::close(channel[1]);
        char buffer[4096];
        ssize_t n;
        // Reads to end of file, so text longer than the buffer arrives in pieces. Reading comes
        // before waitpid, as a child blocked on a full pipe would never exit.
        while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
            problems.append(buffer, std::size_t(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal may have sent nothing, which would otherwise look like a
        // clean result.
        if (!WIFEXITED(status)) problems += " (the child did not exit)";
    }
    // Write access has to be back before the caller reopens the file and the folder is deleted.
    fs::permissions(dir, fs::perms(0755));
    fs::permissions(file, fs::perms(0600));
    return problems;
}

TEST(StoreReadOnly, TheSavedProgressLoadsAndTheLogSaysItCannotBeSaved) {
    // In the second round the folder stays writable, so the file could be renamed or side files
    // created next to it. The checks for a moved file and for a single folder entry matter most
    // there.
    for (bool folderToo : {true, false}) {
        SCOPED_TRACE(folderToo ? "a read-only data folder" : "a read-only file");
        TempDir dir;
        const fs::path file = dir.file();
        {
            Store store(file);
            store.setInt("HightScore", 1234);
            store.setString("MODE", "Slum Street");
            ASSERT_TRUE(store.save());
        }
        // Lets the unprivileged child enter the folder, whatever mode it was created with.
        fs::permissions(dir.path(), fs::perms(0755));
        const std::string original = readBytes(file);
        // Findings are collected as text and not with EXPECT, because a failure recorded in a
        // forked child would not reach the parent's test result.
        const std::string problems = withoutWriteAccess(dir.path(), file, folderToo, [&] {
            std::string found;
            Log::clear();
            Store store(file);
            if (store.movedAside()) found += "moved aside; ";
            if (store.getInt("HightScore") != 1234) found += "balance not loaded; ";
            if (store.getString("MODE") != "Slum Street") found += "string not loaded; ";
            if (!Log::contains("cannot be saved", LogLevel::Error)) found += "no clear line; ";
            if (!Log::contains("read-only", LogLevel::Error)) found += "no reason; ";
            if (Log::contains("readonly database")) found += "SQLite's words leaked; ";
            store.setInt("HightScore", 99);
            if (store.save()) found += "a save reported success; ";
            if (store.getInt("HightScore") != 99) found += "play does not go on in memory; ";
            return found;
        });
        EXPECT_EQ(problems, "");
        EXPECT_EQ(readBytes(file), original);
        // One entry means no side file and no moved copy was left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
        // The 99 existed in memory alone; closing that store must not have written it.
        EXPECT_EQ(Store(file).getInt("HightScore"), 1234);
    }
}

TEST(StoreUnreadable, TheJournalSideFilesMoveWithTheFile) {
    TempDir dir;
    const fs::path file = dir.file();
    {
        // Another program's database whose only copy of its row is still in the WAL.
        Db db(file);
        db.exec(
            "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT);"
            "INSERT INTO scores VALUES ('kept in the wal')");
        // Without this setting, closing the last connection would fold the WAL into the database
        // and delete it, and the test would have no side file to follow.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    const std::string wal = readBytes(withSuffix(file, "-wal"));
    ASSERT_FALSE(wal.empty());

    Store store(file);
    ASSERT_TRUE(store.movedAside());
    const fs::path moved = *store.movedAside();
    EXPECT_EQ(readBytes(withSuffix(moved, "-wal")), wal);
    EXPECT_TRUE(fs::exists(withSuffix(moved, "-shm")));
    // SQLite finds the WAL by the database's name, so the row can be read only if both were
    // renamed alike. This comes after the byte comparison because closing this connection may fold
    // the WAL in and remove it.
    EXPECT_EQ(Db(moved).column("SELECT name FROM scores"),
              std::vector<std::string>{"kept in the wal"});
    store.setInt("after", 1);
    EXPECT_TRUE(store.save());
}

TEST(StoreUnreadable, AnExistingNameIsNeverReplaced) {
    TempDir dir;
    const fs::path file = dir.file();
    // Take the names of this second and the next few so the store has to count past them.
    std::set<std::string> decoys;
    // Decoys cover the current second and the three after it, so a slow run still meets a taken
    // name. They use local time in the format of the store's own names.
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < 4; ++s) {
        std::time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = file.string() + ".unreadable-" + stamp;
        writeBytes(name, "decoy");
        decoys.insert(name);
    }

    std::set<std::string> movedTo;
    // The second round replaces the database that the first store left at the path. Both moves may
    // fall within one second, so the second must avoid the first one's name as well as the decoys.
    for (unsigned seed : {10u, 11u}) {
        const std::string bytes = garbage(5000, seed);
        writeBytes(file, bytes);
        Store store(file);
        ASSERT_TRUE(store.movedAside());
        const std::string moved = store.movedAside()->string();
        EXPECT_FALSE(decoys.count(moved)) << moved;
        EXPECT_TRUE(movedTo.insert(moved).second) << moved;
        EXPECT_EQ(readBytes(moved), bytes);
    }
    for (const auto& decoy : decoys)
        EXPECT_EQ(readBytes(decoy), "decoy") << decoy;
}

// A file that is fine but busy is not the file's fault: it stays where it is, untouched.
TEST(StoreUnreadable, AFileLockedByAnotherProgramIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir.file();
    makeStoreFile(file);
    const std::string original = readBytes(file);
    {
        Db other(file);
        // Shuts out readers as well as writers, so the store cannot even load the file. The lock
        // in the failed-save test blocked writing alone.
        other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE");
        Log::clear();
        Store store(file);
        EXPECT_FALSE(store.movedAside());
        EXPECT_TRUE(Log::contains(file.string(), LogLevel::Error));
        store.setInt("key1", 50);
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(store.dirty());
        // The rollback ends the transaction, but exclusive locking mode holds the file until this
        // connection closes. The store was declared later and so is destroyed first, while the
        // lock is still held, and its 50 cannot reach the file.
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(readBytes(file), original);
    EXPECT_EQ(Store(file).getInt("key1"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// ---------------------------------------------------------------------------------------------

TEST(StoreFile, IsOwnerOnlyWhateverTheUmask) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    // Two missing levels, so the store has to create the folders "a" and "b" itself.
    const fs::path file = dir.path() / "a" / "b" / Store::kFileName;
    // With a umask of 0 nothing is taken off the requested modes, so the strict modes found below
    // must come from the store.
    const mode_t saved = ::umask(0);
    {
        Store store(file);
        store.setInt("k", 1);
        EXPECT_TRUE(store.save());
        // Checked while the store is open, because SQLite can delete these files when the last
        // connection closes. Whether they exist depends on the journal mode, so a missing one is
        // accepted.
        for (const char* side : {"-wal", "-shm"}) {
            const fs::path p = withSuffix(file, side);
            if (fs::exists(p)) {
                EXPECT_EQ(mode(p), 0600u) << p;
            }
        }
    }
    ::umask(saved);
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(dir.path() / "a"), 0700u);
    EXPECT_EQ(mode(dir.path() / "a" / "b"), 0700u);
    EXPECT_EQ(mode(dir.path()), 0755u) << "a folder we did not make keeps its mode";
}

// ---------------------------------------------------------------------------------------------

TEST(StoreCurrent, IsInMemoryUntilAFileStoreIsInstalled) {
    TempDir dir;
    Engine engine;
    Store& memory = Store::current();
    EXPECT_TRUE(memory.path().empty());
    memory.setInt("x", 1);
    EXPECT_TRUE(memory.save());
    EXPECT_FALSE(memory.dirty());

    auto file = std::make_shared<Store>(dir.file());
    Store::setCurrent(file);
    EXPECT_EQ(&Store::current(), file.get());

    // Null goes back to an in-memory store, and to a fresh one: the "x" set earlier is gone. The
    // local pointer keeps the file store alive, so comparing addresses stays meaningful.
    Store::setCurrent(nullptr);
    EXPECT_NE(&Store::current(), file.get());
    EXPECT_TRUE(Store::current().path().empty());
    EXPECT_FALSE(Store::current().hasKey("x"));
}

// Counts the kills it sees in the store, as the game's components do every frame.
class KillCounter : public Component {
public:
    // -1 means no frame has run, which differs from the 0 that a missing key would give.
    int seen = -1;

protected:
    // Looks the store up anew in each tick and keeps no reference, so it follows whatever store is
    // current at that moment.
    void frameTick() override { seen = Store::current().getInt("Kills"); }
};

TEST(StoreCurrent, EachEngineKeepsItsOwnStore) {
    TempDir dir;
    Engine game;
    auto file = std::make_shared<Store>(dir.file());
    Store::setCurrent(file);  // installs on the newest engine
    file->setInt("Kills", 3);
    KillCounter& counter = game.createObject("HUD").addComponent<KillCounter>();

    Engine other;
    EXPECT_TRUE(Store::current().path().empty()) << "a new engine starts with its own store";
    EXPECT_FALSE(Store::current().hasKey("Kills"));
    Store::current().setInt("Kills", 9);
    // Acts on the second engine, now the newest; the first engine's store and its 3 must be
    // untouched.
    Store::setCurrent(nullptr);
    EXPECT_EQ(&StoreService::of(game).store(), file.get());
    EXPECT_EQ(file->getInt("Kills"), 3);

    // The second engine is still alive and newer, so while this frame runs the current store must
    // be that of the engine being ticked. Going by the newest engine would give 0 here.
    game.frame(1.0f / 60);
    EXPECT_EQ(counter.seen, 3) << "a component reads its own engine's store";
}

TEST(StoreCurrent, NeedsAnEngine) {
    // No engine exists in this test, since those of other tests ended with their scope. There is
    // no hidden global store to fall back on.
    EXPECT_THROW(Store::current(), MissingReference);
    EXPECT_THROW(Store::setCurrent(std::make_shared<Store>()), MissingReference);
}

TEST(StoreDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules demand, so the last
    // three rows all end up under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/siegeline"},
        {nullptr, "/home/ann", "/home/ann/.local/share/siegeline"},
        {"", "/home/ann", "/home/ann/.local/share/siegeline"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/siegeline"},
    };
    // Copies the text, since a later setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        put("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", std::string(c.home));
        // Expected and not asserted: a failed ASSERT would return at once and skip the restoring
        // below.
        EXPECT_EQ(Store::defaultDataDir(), c.expected);
    }
    // The environment belongs to the whole process, so later tests would otherwise run with the
    // last case's values. A variable that was unset at the start is unset again.
    put("XDG_DATA_HOME", xdg);
    put("HOME", home);
}

}  // namespace
}  // namespace sl
