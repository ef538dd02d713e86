/*
 * Tests the player settings as a file that is loaded, changed, saved and loaded again. Settings
 * keeps static state bound to one path, so a restart is imitated by unbind() followed by load(),
 * and the fixture unbinds after a test. Values set by code are clamped to their range, while
 * unusable values in a file fall back to the default and are named in the log.
 */
#include "platform/media/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace sl {
namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests run side by side in separate processes
        // do not share a file. Leftovers of an earlier run are removed first.
        dir = std::filesystem::temp_directory_path() /
              ("siegeline-settings-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / Settings::kFileName;
        // errorLines() counts over the whole recent log, so older lines have to go.
        Log::clear();
    }
    void TearDown() override {
        // Unbound first, so that the settings no longer refer to a file whose folder is being
        // deleted.
        Settings::unbind();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& text) { std::ofstream(file) << text; }
    int errorLines() const {
        int n = 0;
        for (const LogLine& line : Log::recent())
            if (line.level == LogLevel::Error) ++n;
        return n;
    }

    std::filesystem::path dir, file;
};

TEST_F(SettingsFile, AFirstRunHasTheDefaultsAndNoComplaint) {
    // A missing file counts as a successful load.
    EXPECT_TRUE(Settings::load(file));
    EXPECT_EQ(Settings::get(), PlayerSettings{});
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(SettingsFile, ChangesSurviveARestartAndResetBringsTheDefaultsBack) {
    Settings::load(file);
    PlayerSettings s;
    s.mouseSensitivity = 2.5f;
    s.gamepadSensitivity = 0.5f;
    s.touchSensitivity = 1.5f;
    s.invertY = true;
    s.fieldOfView = 90;
    s.touchStickSize = 1.4f;
    s.touchStickOpacity = 0.3f;
    s.fullscreen = true;
    s.vsync = false;
    Settings::set(s);
    Settings::unbind();
    ASSERT_TRUE(Settings::load(file));
    EXPECT_EQ(Settings::get(), s);

    Settings::reset();
    // Loading again shows that the reset reached the file and not just the values in memory.
    Settings::unbind();
    Settings::load(file);
    EXPECT_EQ(Settings::get(), PlayerSettings{});
}

TEST_F(SettingsFile, ValuesAreKeptInTheirRanges) {
    struct Case {
        // A pointer to member lets one loop set and read a different field for each case.
        float PlayerSettings::*member;
        float asked;
        float kept;
    };
    const Case cases[] = {
        {&PlayerSettings::mouseSensitivity, 100, kSensitivityRange.max},
        {&PlayerSettings::touchSensitivity, -2, kSensitivityRange.min},
        {&PlayerSettings::fieldOfView, 10, kFieldOfViewRange.min},
        {&PlayerSettings::touchStickOpacity, std::nanf(""), kStickOpacityRange.min},
    };
    for (const Case& c : cases) {
        PlayerSettings s;
        s.*(c.member) = c.asked;
        // Out-of-range numbers go to the nearest limit. NaN has no nearest limit and ends up at
        // the minimum.
        Settings::set(s);
        EXPECT_FLOAT_EQ(Settings::get().*(c.member), c.kept) << c.asked;
    }
}

TEST_F(SettingsFile, EveryChangeMovesTheRevisionOn) {
    const auto before = Settings::revision();
    PlayerSettings s;
    s.invertY = true;
    Settings::set(s);
    EXPECT_GT(Settings::revision(), before);
    const auto after = Settings::revision();
    Settings::set(s);
    EXPECT_EQ(Settings::revision(), after) << "the same settings again change nothing";
}

TEST_F(SettingsFile, AFileThatIsNotJsonGivesDefaultsOneLogLineAndIsKeptAside) {
    // The last text is valid JSON but not an object, and is treated like the broken ones. In the
    // second the escape stops before the "g", which is no hex digit.
    for (const char* text : {"{ \"controls\": { \"fieldOfView\": 9", "\x01\x02garbage", "[1, 2]"}) {
        // Run again for each text: otherwise the file set aside and the error logged in the
        // previous round would still be there and blur the checks.
        SetUp();
        write(text);
        EXPECT_FALSE(Settings::load(file)) << text;
        EXPECT_EQ(Settings::get(), PlayerSettings{}) << text;
        EXPECT_EQ(errorLines(), 1) << text;
        EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.unreadable")) << text;
        PlayerSettings s;
        s.vsync = false;
        Settings::set(s);  // a fresh file; the unreadable one stays for the player to see
        EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.unreadable")) << text;
        Settings::unbind();
    }
}

TEST_F(SettingsFile, AHandEditedValueItCannotUseFallsBackAloneAndIsNamed) {
    write(R"({"controls": {"mouseSensitivity": "fast", "fieldOfView": 500, "invertY": 1,
              "gamepadSensitivity": 2.0, "vsync": false}})");
    EXPECT_FALSE(Settings::load(file));
    const PlayerSettings& s = Settings::get();
    EXPECT_FLOAT_EQ(s.mouseSensitivity, PlayerSettings{}.mouseSensitivity);
    // 500 is not clamped to the maximum as set() would do; a value out of range in the file gives
    // the default.
    EXPECT_FLOAT_EQ(s.fieldOfView, PlayerSettings{}.fieldOfView);
    EXPECT_EQ(s.invertY, false);
    EXPECT_FLOAT_EQ(s.gamepadSensitivity, 2.0f);
    EXPECT_EQ(s.vsync, false);
    // Three bad values share one log line, which lists their names.
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(Log::contains("mouseSensitivity, fieldOfView, invertY"));
}

TEST_F(SettingsFile, LinksOverrideTheBuildsAddressesAndSurviveASave) {
    write(R"({"links": {"privacy": "https://example.net/p", "rate": 7}})");
    Settings::load(file);
    EXPECT_EQ(Settings::link("privacy", "https://default/"), "https://example.net/p");
    // A link that is not a string is passed over like one that is absent, and the caller's default
    // is returned.
    EXPECT_EQ(Settings::link("rate", "https://default/"), "https://default/");
    EXPECT_EQ(Settings::link("other", "https://default/"), "https://default/");
    PlayerSettings s;
    s.invertY = true;
    // PlayerSettings is given no links here, so the save has to carry them over from the loaded
    // file.
    Settings::set(s);
    Settings::unbind();
    Settings::load(file);
    EXPECT_EQ(Settings::link("privacy", "https://default/"), "https://example.net/p");
}

}  // namespace
}  // namespace sl
