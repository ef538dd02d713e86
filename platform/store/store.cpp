#include "platform/store/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Bump when the table changes shape; a file with another version is not ours to guess at.
constexpr int kSchemaVersion = 1;
// Only another process holding the write lock makes us wait; keep a frame's worst case short.
constexpr int kBusyTimeoutMs = 50;

// Floats are stored as their raw bits: SQLite turns a NaN REAL into NULL, and the bits keep
// -0.0 and every payload exact.
constexpr const char* kCreateSql =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT key, type, value FROM progress";
constexpr const char* kUpsertSql =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// FNV-1a: keys are short names, where it beats std::hash by half (see bench_store).
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : key)
            h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

struct Slot {
    Store::Value value;
    bool dirty = false;
};

using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

bool sameValue(const Store::Value& held, std::int32_t v) {
    const auto* p = std::get_if<std::int32_t>(&held);
    return p && *p == v;
}
// Bitwise, so 0.0 replaces -0.0 and a NaN does not count as changed by itself.
bool sameValue(const Store::Value& held, float v) {
    const auto* p = std::get_if<float>(&held);
    return p && std::bit_cast<std::uint32_t>(*p) == std::bit_cast<std::uint32_t>(v);
}
bool sameValue(const Store::Value& held, std::string_view v) {
    const auto* p = std::get_if<std::string>(&held);
    return p && *p == v;
}

std::string inQuotes(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool pathExists(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without ever replacing what is at `to`. Returns 0 or an errno value.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The filesystem has no RENAME_NOREPLACE: check first; the window is ours alone in practice.
    if (pathExists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// What went wrong on open decides what we may do with the file.
enum class OpenStatus {
    Ok,
    Unreadable,  // the content is not a progress file we can read: move it aside
    Failed,      // the file may be fine but we cannot use it now: leave it alone
};

struct OpenResult {
    OpenStatus status;
    std::string reason;
};

bool contentError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our statements are fixed: this is a table of the wrong shape
            return true;
        default:
            return false;
    }
}

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::uintmax_t fileSize(const fs::path& p) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

// Why the bytes at `path` cannot be a whole SQLite file, or "" when they may be one. SQLite
// reads a page cut short as zeros and finds nothing wrong with it, so a torn copy or a file
// cut by a full disk would load with wrong values. An empty file is a new database: that is
// what the store and SQLite create before the first table.
std::string shapeProblem(const fs::path& path) {
    const std::uintmax_t size = fileSize(path);
    if (size == 0) return {};
    constexpr std::size_t kHeader = 100;
    if (size < kHeader) {
        return std::to_string(size) + (size == 1 ? " byte" : " bytes") +
               ", too short for a database";
    }
    unsigned char header[kHeader];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};  // SQLite will say why it cannot open it
    const ssize_t got = ::pread(fd, header, kHeader, 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(kHeader)) return {};
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return "not an SQLite database";
    std::uint32_t pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || !std::has_single_bit(pageSize)) {
        return "page size " + std::to_string(pageSize) + " in the header";
    }
    if (size % pageSize != 0) {
        return std::to_string(size) + " bytes is not a whole number of " +
               std::to_string(pageSize) + "-byte pages: the file was cut short";
    }
    // The page count is valid when the version-valid-for number matches the change counter.
    const std::uint32_t pages = bigEndian(header + 28, 4);
    const bool countValid = pages > 0 && bigEndian(header + 92, 4) == bigEndian(header + 24, 4);
    // Mid-checkpoint the pages still missing here are in the write-ahead log beside it.
    const bool walBeside = fileSize(path.string() + "-wal") > 0;
    if (countValid && !walBeside && size < std::uintmax_t{pages} * pageSize) {
        return "the header counts " + std::to_string(pages) + " pages, the file holds " +
               std::to_string(size / pageSize) + ": the file was cut short";
    }
    return {};
}

// A file URI for SQLite: everything but unreserved characters and '/' percent-encoded.
std::string fileUri(const fs::path& p, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : p.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Why progress cannot be written at `file` (a read-only folder or file), or "".
std::string writeProblem(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (const fs::path& p : {folder, file}) {
        if (::access(p.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
            return std::string(p == folder ? "the data folder " : "the file ") + inQuotes(p) +
                   " is read-only (" + std::strerror(errno) + ")";
        }
    }
    return {};
}

}  // namespace

struct Store::Impl {
    fs::path path;
    std::optional<fs::path> movedAside;
    Map values;
    // Nodes of `values` changed since the last save; node addresses survive rehashing.
    std::vector<Map::value_type*> pending;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    bool saveFailing = false;
    // Why this session's progress cannot be written, when the file was loaded read-only.
    std::string readOnlyReason;

    ~Impl() { close(); }

    void markDirty(Map::value_type& node) {
        if (node.second.dirty) return;
        node.second.dirty = true;
        pending.push_back(&node);
    }

    template <class T, class V>
    void set(std::string_view key, V v) {
        auto it = values.find(key);
        if (it == values.end()) {
            it = values.emplace(std::string(key), Slot{Value(std::in_place_type<T>, v)}).first;
        } else if (sameValue(it->second.value, v)) {
            return;
        } else if (T* held = std::get_if<T>(&it->second.value)) {
            *held = v;  // a string keeps its buffer
        } else {
            it->second.value.template emplace<T>(v);
        }
        markDirty(*it);
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second.value);
    }

    void close() {
        for (sqlite3_stmt** s : {&upsert, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string error(std::string_view what) const {
        return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    OpenResult fail(int rc, std::string_view what) const {
        return {contentError(rc) ? OpenStatus::Unreadable : OpenStatus::Failed, error(what)};
    }

    // Runs a one-row statement, handing its first column to `read`.
    template <class Read>
    int queryRow(const char* sql, Read&& read) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                read(stmt);
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    int prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    // The value column of a row of `type`, as written by save(); nothing if it is not.
    static std::optional<Value> readValue(sqlite3_stmt* stmt, sqlite3_int64 type) {
        const int column = sqlite3_column_type(stmt, 2);
        if (type == 2 && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            return Value(std::in_place_type<std::string>, text,
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        }
        if (column != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
        if (type == 0 && number >= INT32_MIN && number <= INT32_MAX) {
            return Value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number));
        }
        if (type == 1 && number >= 0 && number <= UINT32_MAX) {
            return Value(std::in_place_type<float>,
                         std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        }
        return std::nullopt;
    }

    // Reads every row into `into`; a row we cannot make sense of makes the file unreadable.
    OpenResult load(Map& into) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectSql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "reading the progress table");
        OpenResult result{OpenStatus::Ok, {}};
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
                result = {OpenStatus::Unreadable, "a key that is not text"};
                break;
            }
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            std::optional<Value> value;
            if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
                value = readValue(stmt, sqlite3_column_int64(stmt, 1));
            }
            if (!value) {
                result = {OpenStatus::Unreadable, "the value of key '" + key + "' is unreadable"};
                break;
            }
            into.emplace(std::move(key), Slot{std::move(*value)});
        }
        if (result.status == OpenStatus::Ok && rc != SQLITE_DONE) {
            result = fail(rc, "reading the progress table");
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Opens the file at `path`, which exists. Nothing is written to it until it has been read
    // in full and found to be ours, so a file we reject leaves with the bytes it came with.
    // Read-only, it only reads: the store then lives in memory.
    OpenResult open(bool readOnly = false) {
        if (std::string shape = shapeProblem(path); !shape.empty()) {
            return {OpenStatus::Unreadable, shape};
        }
        int rc = readOnly ? openReadOnly()
                          : sqlite3_open_v2(
                                path.c_str(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                nullptr);
        if (rc != SQLITE_OK) return fail(rc, "opening");
        // Closing the last connection to a WAL file checkpoints it into the main file; a file
        // we may still move aside must keep its bytes.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        int version = 0;
        rc = queryRow("PRAGMA user_version",
                      [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
        if (rc != SQLITE_OK) return fail(rc, "reading the header");
        int objects = 0;
        rc = queryRow("SELECT count(*) FROM sqlite_master",
                      [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
        if (rc != SQLITE_OK) return fail(rc, "reading the schema");
        const bool fresh = version == 0 && objects == 0;
        if (!fresh && version != kSchemaVersion) {
            return {OpenStatus::Unreadable, "schema version " + std::to_string(version) +
                                                ", expected " + std::to_string(kSchemaVersion)};
        }
        std::string check;
        rc = queryRow("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (const unsigned char* t = sqlite3_column_text(s, 0)) check = (const char*)t;
        });
        std::replace(check.begin(), check.end(), '\n', ' ');
        if (rc != SQLITE_OK) return fail(rc, "checking the file");
        if (check != "ok") return {OpenStatus::Unreadable, "integrity check: " + check};

        Map loaded;
        if (!fresh) {
            if (OpenResult r = load(loaded); r.status != OpenStatus::Ok) return r;
            // Needs the key to be the primary key, so this also checks the table's shape.
            if ((rc = prepare(kUpsertSql, &upsert)) != SQLITE_OK) return fail(rc, "schema");
        }
        if (readOnly) {
            values = std::move(loaded);
            return {OpenStatus::Ok, {}};
        }

        // From here on the file is ours and may be written; a failure now is not the file's
        // fault, so it must not be moved aside for it.
        auto failed = [&](std::string_view what) {
            return OpenResult{OpenStatus::Failed, error(what)};
        };
        std::string mode;
        rc = queryRow("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
            if (const unsigned char* t = sqlite3_column_text(s, 0)) mode = (const char*)t;
        });
        if (rc != SQLITE_OK) return failed("switching to the WAL journal");
        if (mode != "wal") {
            Log::warning("progress store: " + inQuotes(path) + " uses the " + mode +
                         " journal; WAL is not available here");
        }
        // Per connection, not stored in the file.
        if (exec("PRAGMA synchronous=NORMAL") != SQLITE_OK) return failed("synchronous");
        if (fresh) {
            const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSql +
                                       "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                       "; COMMIT";
            if (exec(create.c_str()) != SQLITE_OK) {
                OpenResult r = failed("creating the table");
                if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
                return r;
            }
            if (prepare(kUpsertSql, &upsert) != SQLITE_OK) return failed("preparing statements");
        }
        if (prepare("BEGIN IMMEDIATE", &begin) != SQLITE_OK ||
            prepare("COMMIT", &commit) != SQLITE_OK ||
            prepare("ROLLBACK", &rollback) != SQLITE_OK) {
            return failed("preparing statements");
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        values = std::move(loaded);
        return {OpenStatus::Ok, {}};
    }

    // A read-only folder cannot hold the lock files: with no log to replay, the file is read
    // as it stands.
    int openReadOnly() {
        const bool walBeside = pathExists(path.string() + "-wal");
        const std::string uri = fileUri(path, walBeside ? "mode=ro" : "immutable=1");
        return sqlite3_open_v2(
            uri.c_str(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
    }

    // Moves the file (and its journal side files) to a free name that says it was unreadable.
    // `sideFileLeft` tells whether a side file stayed behind.
    std::optional<fs::path> moveAside(std::string& why, bool& sideFileLeft) {
        const std::string stem = path.string() + ".unreadable-" + timestamp();
        for (int n = 1; n < 1000; ++n) {
            fs::path target = n == 1 ? stem : stem + "-" + std::to_string(n);
            bool taken = false;
            for (const char* side : kSideFiles) {
                taken = taken || pathExists(target.string() + side);
            }
            if (taken) continue;
            const int err = renameNoReplace(path, target);
            if (err == EEXIST) continue;
            if (err != 0) {
                why = std::strerror(err);
                return std::nullopt;
            }
            for (const char* side : kSideFiles) {
                const fs::path from = path.string() + side;
                if (!pathExists(from)) continue;
                if (int e = renameNoReplace(from, target.string() + side); e != 0) {
                    sideFileLeft = true;
                    Log::error("progress store: could not move " + inQuotes(from) + " to " +
                               inQuotes(target.string() + side) + ": " + std::strerror(e));
                }
            }
            return target;
        }
        why = "no free name";
        return std::nullopt;
    }

    // Makes the folders that are missing, owner-only, and an empty owner-only file.
    std::string prepareFile() {
        std::vector<fs::path> missing;
        for (fs::path dir = path.parent_path(); !dir.empty() && !pathExists(dir);
             dir = dir.parent_path()) {
            missing.push_back(dir);
            if (dir == dir.parent_path()) break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (::mkdir(it->c_str(), 0700) == 0) {
                ::chmod(it->c_str(), 0700);  // whatever the umask says
            } else if (errno != EEXIST) {
                return "cannot create folder " + inQuotes(*it) + ": " + std::strerror(errno);
            }
        }
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) return {};
            return "cannot create " + inQuotes(path) + ": " + std::strerror(errno);
        }
        ::fchmod(fd, 0600);
        ::close(fd);
        return {};
    }

    void openAtPath() {
        if (std::string problem = prepareFile(); !problem.empty()) {
            Log::error("progress store: " + problem +
                       "; progress cannot be saved this session and stays in memory");
            return;
        }
        OpenResult result{OpenStatus::Unreadable, "not a regular file"};
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            readOnlyReason = writeProblem(path);
            result = open(!readOnlyReason.empty());
        }
        if (result.status == OpenStatus::Ok) {
            if (readOnlyReason.empty()) return;
            close();
            Log::error("progress store: " + readOnlyReason + ": the saved progress is loaded, " +
                       "but progress cannot be saved this session and stays in memory");
            return;
        }
        close();
        if (result.status == OpenStatus::Failed) {
            Log::error("progress store: cannot use " + inQuotes(path) + " (" + result.reason +
                       "); the file is left as it is and progress stays in memory this session");
            return;
        }
        std::string why;
        bool sideFileLeft = false;
        movedAside = moveAside(why, sideFileLeft);
        if (!movedAside) {
            Log::error("progress store: " + inQuotes(path) + " is unreadable (" + result.reason +
                       ") and could not be moved aside (" + why +
                       "); the file is left as it is and progress stays in memory this session");
            return;
        }
        readOnlyReason.clear();
        Log::error("progress store: " + inQuotes(path) + " is unreadable (" + result.reason +
                   "); moved it to " + inQuotes(*movedAside) + " and starting from an empty store");
        if (sideFileLeft) {
            // SQLite would read an old WAL or journal as part of a new file at this path.
            Log::error("progress store: a side file of " + inQuotes(path) +
                       " is still there; progress stays in memory this session");
            return;
        }
        if (std::string problem = prepareFile(); !problem.empty()) {
            Log::error("progress store: " + problem + "; progress stays in memory this session");
            return;
        }
        if (OpenResult again = open(); again.status != OpenStatus::Ok) {
            close();
            Log::error("progress store: cannot use the new " + inQuotes(path) + " (" +
                       again.reason + "); progress stays in memory this session");
        }
    }

    void clearPending() {
        for (auto* node : pending) {
            node->second.dirty = false;
        }
        pending.clear();
    }

    // Once per run of failures: save is called every frame.
    void reportSaveFailure(const std::string& what) {
        if (saveFailing) return;
        saveFailing = true;
        Log::error("progress store: saving to " + inQuotes(path) + " failed (" + what +
                   "); the changes are kept for the next save");
    }

    bool write() {
        if (path.empty()) {
            clearPending();
            return true;
        }
        if (!db) {
            reportSaveFailure(readOnlyReason.empty()
                                  ? "the file could not be opened; progress stays in memory"
                                  : readOnlyReason + "; progress stays in memory");
            return false;
        }
        int rc = sqlite3_step(begin);
        sqlite3_reset(begin);
        if (rc != SQLITE_DONE) {
            reportSaveFailure(error("begin"));
            return false;
        }
        for (auto* node : pending) {
            const std::string& key = node->first;
            const Value& value = node->second.value;
            sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(upsert, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text64(upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            rc = sqlite3_step(upsert);
            if (rc != SQLITE_DONE) break;
            sqlite3_reset(upsert);
        }
        if (rc == SQLITE_DONE) {
            rc = sqlite3_step(commit);
            sqlite3_reset(commit);
        }
        if (rc != SQLITE_DONE) {
            const std::string what = error("write");
            sqlite3_reset(upsert);
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_step(rollback);
                sqlite3_reset(rollback);
            }
            sqlite3_clear_bindings(upsert);
            reportSaveFailure(what);
            return false;
        }
        sqlite3_clear_bindings(upsert);  // drop the pointers into our strings
        clearPending();
        if (saveFailing) {
            saveFailing = false;
            Log::info("progress store: saving to " + inQuotes(path) + " works again");
        }
        return true;
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::Store(const fs::path& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->openAtPath();
}

// A store going away keeps what it was told: the last changes are written now.
Store::~Store() {
    if (!impl_->pending.empty()) impl_->write();
}

std::int32_t Store::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* v = impl_->find<std::int32_t>(key);
    return v ? *v : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    const auto* v = impl_->find<float>(key);
    return v ? *v : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const auto* v = impl_->find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Store::hasKey(std::string_view key) const {
    return impl_->values.contains(key);
}

void Store::setInt(std::string_view key, std::int32_t value) {
    impl_->set<std::int32_t>(key, value);
}

std::int32_t Store::addInt(std::string_view key, std::int32_t delta) {
    const std::int64_t sum = std::int64_t{getInt(key)} + delta;
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    setInt(key, value);
    return value;
}

void Store::setFloat(std::string_view key, float value) {
    impl_->set<float>(key, value);
}

void Store::setString(std::string_view key, std::string_view value) {
    impl_->set<std::string>(key, value);
}

bool Store::save() {
    if (impl_->pending.empty()) return true;  // the every-frame case
    return impl_->write();
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, slot] : impl_->values) {
        out.push_back({key, slot.value});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool Store::dirty() const {
    return !impl_->pending.empty();
}

const fs::path& Store::path() const {
    return impl_->path;
}

const std::optional<fs::path>& Store::movedAside() const {
    return impl_->movedAside;
}

fs::path Store::defaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "siegeline";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "";
    }
    return fs::path(home) / ".local" / "share" / "siegeline";
}

StoreService& StoreService::of(Engine& engine) {
    return engine.service<StoreService>();
}

Store& StoreService::store() {
    if (!store_) store_ = std::make_shared<Store>();
    return *store_;
}

void StoreService::install(std::shared_ptr<Store> store) {
    store_ = std::move(store);
}

Store& Store::current() {
    return StoreService::of(Engine::require()).store();
}

void Store::setCurrent(std::shared_ptr<Store> store) {
    Engine* engine = Engine::current();
    if (!engine)
        throw MissingReference(
            "Store::setCurrent: no engine exists; make the engine first, then install the store");
    StoreService::of(*engine).install(std::move(store));
}

}  // namespace sl
