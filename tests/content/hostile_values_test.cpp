// Every stored key at hostile values (the limits, NaN, infinities, the wrong type, empty and
// very long strings), each followed by every scene, the front end's buttons and a few seconds
// of every mode. Under the sanitizer preset any undefined behaviour stops the run; here the
// game must not get stuck, and a value it corrects is reported on one log line.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "_Scripts/GameManager.h"
#include "platform/core/clock.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

using Value = Store::Value;

struct HostileValue {
    const char* name;
    Value value;
};

const std::vector<HostileValue>& hostileValues() {
    static const std::vector<HostileValue> values = {
        {"INT_MIN", INT32_MIN},
        {"minus one", -1},
        {"zero", 0},
        {"huge", 1 << 30},
        {"INT_MAX", INT32_MAX},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"plus infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"a float past every int", 3e38f},
        {"an empty string", std::string()},
        {"a very long string", std::string(100000, '9')},
        {"control characters", std::string("1\n\x1b[2J\0error: x", 16)},
    };
    return values;
}

// Every key the game keeps, and weapon ownership keys inside and outside the showcase.
const char* const kKeys[] = {
    "Kills",           "HeadShot",
    "Present_NPCs",    "Max_NPCs",
    "Level_Number",    "Level_Number_T0_Show",
    "Level_Mode",      "Survival_Mode",
    "Zombie_Selected", "Human_Selected",
    "WarZone",         "MODE",
    "Survival",        "currentWeapon",
    "HightScore",      "day",
    "LastRewarded",    "sound",
    "music",           "musicvolume",
    "SoundOn",         "MusicOn",
    "CrossEnable",     "LevelsUnlocked",
    "currentWeapon0",  "currentWeapon5",
    "currentWeapon99", "Mission_Reached",
    "Operations_Mode", "Operation",
    "Jungle_Unlocked", "Mountain_Unlocked",
    "Survival_Best_Wave", "Render_Quality",
};

// Where the game corrects a stored number it cannot use, it says so once. `low` to `high` is
// what the reader takes; a value of another type reads as the reader's default, 0.
struct Correction {
    const char* key;
    const char* logged;
    std::int32_t low, high;
};
const Correction kCorrections[] = {
    {"Level_Number", "stored Level_Number", 1, 11},
    {"currentWeapon", "stored weapon", 0, 5},
};

// The front end's buttons a player may press before choosing a mode (not Exit, not Play).
// Story is chosen last, so Play opens the mission panel instead of leaving the scene.
const char* const kFrontEndButtons[] = {
    "/Canvas/Human",
    "/Canvas/Zombie",
    "/Canvas/Survival",
    "/Canvas/Story",
    "/Canvas/Thumbnail 1",
    "/Canvas/Thumbnail 5",
    "/Canvas/Buy",
    "/Canvas/NotEnough/Card/Close",
    "/Canvas/Thumbnail 0",
    "/Canvas/Play",
    "/Canvas/Level_Panel/Card/Close",
};

// Every mode the front end offers: the presses that start it, and whether its match can be
// won by killing every enemy within `seconds`. A new mode is one more line.
struct Mode {
    const char* name;
    std::vector<const char*> presses;
    double seconds;
    bool wonByKilling;
};
const Mode kModes[] = {
    {"story",
     {"/Canvas/Human", "/Canvas/Story", "/Canvas/Thumbnail 0", "/Canvas/Play",
      "/Canvas/Level_Panel/Card/Mission 1"},
     15,
     true},
    {"survival",
     {"/Canvas/Zombie", "/Canvas/Survival", "/Canvas/Thumbnail 0", "/Canvas/Play"},
     3,
     false},
    {"numbered levels",
     {"/Canvas/Human", "/Canvas/Operations", "/Canvas/Thumbnail 0", "/Canvas/Play",
      "/Canvas/Operations_Panel/Card/Card SLUM STREET"},
     3,
     false},
};

// What a player who chose the story in the front end has stored.
void storeAPlayersChoices(Store& store) {
    store.setInt("Level_Mode", 1);
    store.setInt("Survival_Mode", 0);
    store.setInt("Human_Selected", 1);
    store.setInt("Zombie_Selected", 0);
    store.setInt("currentWeapon", 0);
    store.setInt("currentWeapon0", 1);
    store.setInt("Level_Number", 1);
    store.setInt("HightScore", 500);
}

void put(Store& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.setInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.setFloat(key, *f);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

// Presses the button when a player could: shown and taking presses.
bool pressIfShown(ContentFixture& f, const char* path) {
    SceneObject* o = f.find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* button = o->getComponent<Button>();
    return button && button->press();
}

std::size_t linesWith(const std::string& fragment) {
    std::size_t n = 0;
    for (const LogLine& line : Log::recent()) {
        if (line.level >= LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

// A player's shot that kills, through the kit's damage routine.
void shootEveryEnemy(ContentFixture& f) {
    SceneObject* player = f.find("/Player");
    if (!player) return;
    const Vec3 from = player->transform().position();
    for (EnemyDamage* enemy : f.engine.findComponents<EnemyDamage>()) {
        if (enemy->dead()) continue;
        enemy->applyDamage({.amount = 1000,
                            .direction = enemy->transform().position() - from,
                            .attackerPosition = from,
                            .attacker = &player->transform(),
                            .byPlayer = true});
    }
}

void loadEveryScene(ContentFixture& f, const std::string& key, const HostileValue& v) {
    for (int index : {0, 2, 1}) {
        SCOPED_TRACE("scene " + std::to_string(index));
        Log::clear();
        ASSERT_TRUE(f.engine.loadSceneNow(index));
        f.frames(120);
        for (const Correction& c : kCorrections) {
            if (key != c.key || index != 1) continue;
            const auto* i = std::get_if<std::int32_t>(&v.value);
            const std::int32_t read = i ? *i : 0;
            const std::size_t expected = read < c.low || read > c.high ? 1 : 0;
            EXPECT_EQ(linesWith(c.logged), expected) << "correction lines for " << key;
        }
    }
}

void pressTheFrontEnd(ContentFixture& f) {
    ASSERT_TRUE(f.engine.loadSceneNow("WeaponSelect"));
    f.frames(2);
    for (const char* path : kFrontEndButtons) {
        pressIfShown(f, path);
        f.frames(1);
    }
    if (f.engine.pendingLoad()) {
        ASSERT_TRUE(f.runUntil([&] { return f.engine.pendingLoad() == nullptr; }, 120));
    }
}

void playMode(ContentFixture& f, const Mode& mode) {
    SCOPED_TRACE(mode.name);
    ASSERT_TRUE(f.engine.loadSceneNow("WeaponSelect"));
    f.frames(2);
    for (const char* path : mode.presses) {
        EXPECT_TRUE(pressIfShown(f, path)) << path << " could not be pressed";
        f.frames(2);
    }
    ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "Gameplay"; }, 600))
        << "the match never started";
    f.frames(2);
    EXPECT_TRUE(pressIfShown(f, "/Canvas/hud/Pause"));
    f.frames(60);
    EXPECT_TRUE(pressIfShown(f, "/Canvas/GamePause/Card/Resume"));
    f.frames(2);
    EXPECT_FLOAT_EQ(f.engine.clock().timeScale, 1.0f) << "the match stays paused";

    // Frames, not scaled time: a match left paused must fail here, not hang.
    const int frames = static_cast<int>(mode.seconds / kFrame);
    for (int i = 0; i < frames && !f.shown("/Canvas/LevelComplete"); i += 30) {
        if (mode.wonByKilling) shootEveryEnemy(f);
        f.frames(30);
    }
    ASSERT_TRUE(game::GameManager::instance) << "no gameplay controller";
    EXPECT_FALSE(f.shown("/Canvas/LevelOver")) << "the match was lost by itself";
    if (mode.wonByKilling) {
        EXPECT_TRUE(f.shown("/Canvas/LevelComplete")) << "the match is stuck";
    }
}

class HostileStoreValue : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileStoreValue, LeavesEverySceneAndModePlayable) {
    const std::string key = GetParam();
    for (const HostileValue& v : hostileValues()) {
        SCOPED_TRACE(key + " = " + v.name);
        ContentFixture f;
        storeAPlayersChoices(f.store());
        put(f.store(), key, v.value);
        loadEveryScene(f, key, v);
        pressTheFrontEnd(f);
        for (const Mode& mode : kModes) {
            put(f.store(), key, v.value);
            playMode(f, mode);
        }
        EXPECT_EQ(f.engine.errorCount(), 0u) << "a component call failed";
        if (HasFailure()) return;  // one value's report is enough to read
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileStoreValue, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sl::content::test
