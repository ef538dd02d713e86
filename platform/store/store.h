#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/service.h"

namespace sl {

class Engine;

// The progress store: int32, float and string values by key, held in memory. Reads never
// touch the disk; save() writes the keys changed since the last save in one transaction.
class Store {
public:
    enum class Type { Int, Float, String };
    using Value = std::variant<std::int32_t, float, std::string>;

    struct Entry {
        std::string key;
        Value value;
        Type type() const { return static_cast<Type>(value.index()); }
    };

    // An in-memory store with no file: save() only clears the dirty set.
    Store();
    // Opens (or creates, owner-only) the SQLite file at `path`, creating its folder. A file
    // that cannot be read whole (not a database, cut short, another schema) is moved aside
    // under a name that says so, the error is logged with both paths, and the store starts
    // empty; an empty file is a new store. A file or folder that cannot be written is loaded
    // read-only: play goes on in memory and the log says progress cannot be saved, and why.
    // Never throws for a bad file.
    explicit Store(const std::filesystem::path& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Adds to an integer counter, saturating at the int32 limits (a counter never wraps);
    // an absent key counts from 0. Returns the new value.
    std::int32_t addInt(std::string_view key, std::int32_t delta);

    // Writes what changed since the last save; nothing when nothing changed. Returns false
    // (and logs) when the write failed; the changes stay pending for the next save.
    bool save();

    std::vector<Entry> entries() const;  // sorted by key
    bool dirty() const;
    const std::filesystem::path& path() const;  // empty for an in-memory store
    // Where a file that could not be read was moved, if that happened on open.
    const std::optional<std::filesystem::path>& movedAside() const;

    // The default location: $XDG_DATA_HOME/siegeline (or ~/.local/share/siegeline).
    static std::filesystem::path defaultDataDir();
    static constexpr const char* kFileName = "progress.db";

    // The current engine's store (see Engine::current()); throws MissingReference when no
    // engine exists.
    static Store& current();
    // Installs `store` on the current engine; nullptr gives it a fresh in-memory store.
    static void setCurrent(std::shared_ptr<Store> store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One engine's progress store. An engine starts with an empty in-memory store; the game
// installs its file store before the start-up scene loads.
class StoreService : public Service {
public:
    explicit StoreService(Engine&) {}
    static StoreService& of(Engine& engine);

    Store& store();
    // nullptr puts a fresh in-memory store in.
    void install(std::shared_ptr<Store> store);

private:
    std::shared_ptr<Store> store_;
};

}  // namespace sl
