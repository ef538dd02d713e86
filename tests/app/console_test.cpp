/*
 * Checks the console by the text it answers: single lines go through run(), whole scripts through
 * runScript(), which also counts commands and errors. The fixture loads a small menu scene into
 * its own engine and gives the console a host that counts frames and can ask for a stop. Many
 * tests are tables of a line and its expected answer, run in order against the same engine, so a
 * row can depend on the rows before it. Several tests then read the store, clock or widgets
 * directly, to check the effect behind the answer.
 */
#include "app/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl::app {
namespace {

struct Case {
    std::string line;
    std::string answer;  // a trailing '*' matches any rest
};

// Without a star the answer has to match in full. An empty expected answer is a real expectation,
// so emptiness is tested before back() may be called.
void expectAnswer(Console& console, const Case& c) {
    std::string got = console.run(c.line).text();
    if (!c.answer.empty() && c.answer.back() == '*') {
        std::string prefix = c.answer.substr(0, c.answer.size() - 1);
        EXPECT_EQ(got.substr(0, prefix.size()), prefix) << c.line << " answered " << got;
    } else {
        EXPECT_EQ(got, c.answer) << c.line;
    }
}

// A menu scene: texts, buttons in every state, a slider, a hidden panel and a name with
// blanks; and an arena to load.
void buildMenu(Scene& scene) {
    SceneObject& canvas = scene.createObject("Canvas");
    SceneObject& hud = canvas.createChild("HUD");
    hud.createChild("Score").addComponent<Text>().text = "Score: 3\nBest: 5";
    hud.createChild("Play").addComponent<Button>();
    hud.createChild("Locked").addComponent<Button>().interactable = false;
    hud.createChild("Off").addComponent<Button>().setEnabled(false);
    Slider& volume = hud.createChild("Volume").addComponent<Slider>();
    volume.setRange(0, 1);
    SceneObject& panel = hud.createChild("Hidden Panel");
    panel.createChild("Back").addComponent<Button>();
    panel.setActive(false);
    canvas.createChild("Main Menu").createChild("Start Game").addComponent<Button>();
    scene.createObject("World");
}

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        Application::resetQuit();
        engine.scenes().add(0, "Menu", buildMenu);
        engine.scenes().add(1, "Arena", [](Scene& s) { s.createObject("Arena"); });
        engine.loadSceneNow(0);
    }
    // Some tests leave a quit request behind, and it is static, so it is cleared for whatever runs
    // next.
    ~ConsoleTest() override { Application::resetQuit(); }
    // Called while the members are still being built, so it only stores `this`; the callbacks read
    // the counter and flag later, when frames run.
    Console::Host host() {
        Console::Host h;
        h.afterFrame = [this] { ++framesSaved; };
        h.stopRequested = [this] { return stop; };
        return h;
    }
    void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            expectAnswer(console, c);
    }

    Engine engine;
    int framesSaved = 0;
    bool stop = false;
    // Last, because it takes the engine and host() at construction; on destruction it goes before
    // the engine it refers to.
    Console console{engine, host()};
};

// A typed get of a missing key answers the type's default and creates nothing; without a type
// there is no default to give. A string value is the rest of the line with its inner double blank
// kept and the outer blanks and comment cut. An int must fit 32 bits, so -2147483648 passes and
// 2147483648 is one too many; 1e39 is beyond a float's largest value, about 3.4e38. The keys come
// out sorted by name, not in the order they were set.
TEST_F(ConsoleTest, StoreRoundTripWithDefaultsAndTypeErrors) {
    expectAll({
        {"store has Kills", "0"},
        {"store get Kills int", "0"},
        {"store get Accuracy float", "0"},
        {"store get Name string", ""},
        {"store get Kills", "error: no key Kills*"},
        {"store set Kills int 3", "ok"},
        {"store set Accuracy float 0.5", "ok"},
        {"store set Name string  Big  Boss   # not part of the name", "ok"},
        {"store set Low int -2147483648", "ok"},
        {"store has Kills", "1"},
        {"store get Kills", "3"},
        {"store get Kills int", "3"},
        {"store get Accuracy", "0.5"},
        {"store get Name", "Big  Boss"},
        {"store get Kills float", "error: Kills holds int 3, not float"},
        {"store get Name int", "error: Name holds string Big  Boss, not int"},
        {"store get Kills long", "error: unknown type \"long\"*"},
        {"store set Kills int 3.5", "error: VALUE must be a whole number, not \"3.5\""},
        {"store set Kills int 2147483648", "error: VALUE \"2147483648\" does not fit 32 bits"},
        {"store set Kills int 3x", "error: VALUE must be a whole number*"},
        {"store set Accuracy float nan", "error: VALUE must be a finite number*"},
        {"store set Accuracy float 1e39", "error: VALUE must be a finite number*"},
        {"store set Kills int", "error: missing arguments (usage: store set KEY*"},
        {"store set Kills int 3 4", "error: unexpected \"4\"*"},
        {"store set Name string", "error: missing arguments*"},
        {"store frob", "error: unknown store command \"frob\"*"},
        {"store has", "error: missing arguments (usage: store has KEY)"},
        {"store keys",
         "Accuracy float 0.5\nKills int 3\nLow int -2147483648\nName string Big  Boss"},
        {"store save", "ok"},
    });
    // What the game reads: the failed sets changed nothing.
    EXPECT_EQ(Store::current().getInt("Kills"), 3);
    EXPECT_FLOAT_EQ(Store::current().getFloat("Accuracy"), 0.5f);
    EXPECT_EQ(Store::current().getString("Name"), "Big  Boss");
    EXPECT_FALSE(Store::current().dirty());
}

// A console drives its own engine even while another one is the newest.
TEST_F(ConsoleTest, CommandsReachTheConsolesOwnEngine) {
    // Built after the fixture's engine, so Store::current() now means this one's store.
    Engine other;
    expectAll({{"store set Kills int 3", "ok"}, {"store get Kills", "3"}});
    EXPECT_FALSE(Store::current().hasKey("Kills")) << "the newest engine's store";
    EXPECT_EQ(StoreService::of(engine).store().getInt("Kills"), 3);
}

TEST_F(ConsoleTest, CommentsAndBlanksAreSkippedAndBadLinesDoNotStopTheScript) {
    std::istringstream in(
        "# a whole-line comment\n"
        "\n"
        "   \t\n"
        "echo one # a trailing comment\n"
        "echo a#b\r\n"
        "frobnicate\n"
        "step x\n"
        "store get\n"
        "time now\n"
        "echo still here\n");
    std::ostringstream out;
    ScriptResult result = runScript(console, in, out);
    EXPECT_EQ(out.str(),
              "one\n"
              "a#b\n"
              "error: unknown command \"frobnicate\" (try help)\n"
              "error: N must be a whole number, not \"x\"\n"
              "error: missing arguments (usage: store get KEY [int|float|string])\n"
              "error: unexpected \"now\" (usage: time)\n"
              "still here\n");
    // Seven lines count: the comment and the two blank ones do not, the refused ones do. In `a#b`
    // the hash follows no blank and so stays part of the word, and the carriage return is dropped.
    EXPECT_EQ(result.commands, 7);
    EXPECT_EQ(result.errors, 4);
}

// Stored texts come from outside: a key or value with a line break or an escape sequence
// must not print a line of its own (a forged "error: ..." the exit status would not count).
TEST_F(ConsoleTest, ControlCharactersInAnythingPrintedAreEscaped) {
    Store& store = Store::current();
    store.setString("evil\nerror: forged", "a\rb\tc\x1b[2J\x7f");
    // The explicit length of 7 keeps the zero byte; from the bare literal the string would end at
    // it.
    store.setInt(std::string("nul\0key", 7), 1);
    // The line break in the first key splits the second command in two: `store get evil`, and
    // `error: forged`, which is run as an unknown command.
    std::istringstream in("store keys\nstore get evil\nerror: forged\nstore get x\x01y\n");
    std::ostringstream out;
    ScriptResult result = runScript(console, in, out);
    EXPECT_EQ(out.str(),
              "evil\\nerror: forged string a\\rb\\tc\\x1b[2J\\x7f\n"
              "nul\\x00key int 1\n"
              "error: no key evil (give a type to read its default)\n"
              "error: unknown command \"error:\" (try help)\n"
              "error: no key x\\x01y (give a type to read its default)\n");
    EXPECT_EQ(result.errors, 3);
}

// A line with no end (a pipe that never sends a newline, /dev/zero) is refused once it
// passes the limit, and the lines after it still run.
TEST_F(ConsoleTest, ALineOverTheLimitIsRefusedAndTheRestRuns) {
    const std::string atLimit = "echo " + std::string(kMaxLineBytes - 5, 'x');
    std::istringstream in("echo a\n" + std::string(kMaxLineBytes + 1, 'y') + "\n" + atLimit + "\n" +
                          std::string(3 * kMaxLineBytes, '\0') + "\necho b\n" +
                          std::string(kMaxLineBytes + 7, 'z'));
    std::ostringstream out;
    ScriptResult result = runScript(console, in, out);
    EXPECT_EQ(out.str(),
              "a\n"
              "error: line 2 is longer than 65536 bytes; skipped\n" +
                  std::string(kMaxLineBytes - 5, 'x') +
                  "\n"
                  "error: line 4 is longer than 65536 bytes; skipped\n"
                  "b\n"
                  "error: line 6 is longer than 65536 bytes; skipped\n");
    // A refused line counts as a command as well as an error: three echoes and three refusals.
    EXPECT_EQ(result.commands, 6);
    EXPECT_EQ(result.errors, 3);
}

TEST_F(ConsoleTest, QuitEndsTheScript) {
    std::istringstream in("echo a\nquit\necho b\n");
    std::ostringstream out;
    runScript(console, in, out);
    EXPECT_EQ(out.str(), "a\nok\n");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ConsoleTest, TreeAndActiveShowTheHierarchy) {
    // The sign is the object's own active flag, so Back has a plus under a hidden parent, although
    // `active` answers 0 for it below.
    EXPECT_EQ(console.run("tree /Canvas/HUD/Hidden Panel").text(), "- Hidden Panel\n  + Back");
    EXPECT_EQ(console.run("tree").lines.front(), "+ Canvas");
    EXPECT_EQ(console.run("tree").lines.back(), "+ World");
    expectAll({
        {"active /Canvas/HUD/Score", "1"},
        {"active Canvas/HUD/Score", "1"},
        // Its own flag is set, but its parent is hidden.
        {"active /Canvas/HUD/Hidden Panel/Back", "0"},
        {"active /Canvas/Main Menu/Start Game", "1"},
        {"active /Canvas/Nowhere", "error: no object at /Canvas/Nowhere"},
        {"tree /Nowhere", "error: no object at /Nowhere"},
        {"active", "error: missing arguments (usage: active PATH)"},
    });
}

TEST_F(ConsoleTest, WidgetsAreUsedAsAPlayerWould) {
    int clicks = 0;
    for (const char* path : {"/Canvas/HUD/Play", "/Canvas/HUD/Locked", "/Canvas/HUD/Off",
                             "/Canvas/HUD/Hidden Panel/Back", "/Canvas/Main Menu/Start Game"}) {
        // Counts on the refused buttons too, so a total of 2 shows that none of their clicks got
        // through.
        engine.find(path)->getComponent<Button>()->onClick.add([&] { ++clicks; });
    }
    expectAll({
        {"click /Canvas/HUD/Play", "ok"},
        {"click /Canvas/Main Menu/Start Game", "ok"},
        {"click /Canvas/HUD/Locked", "error: the button on /Canvas/HUD/Locked is not interactable"},
        {"click /Canvas/HUD/Off", "error: the button on /Canvas/HUD/Off is disabled"},
        {"click /Canvas/HUD/Hidden Panel/Back", "error: /Canvas/HUD/Hidden Panel/Back is hidden"},
        {"click /Canvas/HUD/Score", "error: /Canvas/HUD/Score has no button"},
        {"click /Canvas/HUD/Nope", "error: no object at /Canvas/HUD/Nope"},
        {"text /Canvas/HUD/Score", "Score: 3\\nBest: 5"},
        {"text /Canvas/HUD/Play", "error: /Canvas/HUD/Play has no text widget"},
        {"slider /Canvas/HUD/Volume 0.25", "0.25"},
        {"slider /Canvas/HUD/Volume 7", "1"},
        {"slider /Canvas/HUD/Volume loud", "error: VALUE must be a finite number, not \"loud\""},
        {"slider /Canvas/HUD/Volume", "error: missing arguments*"},
        {"slider /Canvas/HUD/Play 0.5", "error: /Canvas/HUD/Play has no slider"},
    });
    EXPECT_EQ(clicks, 2);
    // 7 was held to the range's end at 1, and the failed lines after it left the value there.
    EXPECT_FLOAT_EQ(engine.find("/Canvas/HUD/Volume")->getComponent<Slider>()->value(), 1.0f);
}

TEST_F(ConsoleTest, FpsShowsAndHidesTheFrameRateReadout) {
    expectAll({
        {"fps", "off"},
        {"fps on", "ok"},
        {"fps", "on"},
        {"fps off", "ok"},
        {"fps", "off"},
        {"fps loud", "error: fps takes on or off"},
        {"fps on off", "error: unexpected*"},
    });
    EXPECT_FALSE(Application::fpsReadout());
}

TEST_F(ConsoleTest, StepAndWaitRunFramesOnTheFixedFrameTime) {
    // Three frames of 1/60 second make 0.05; the second figure is the time scale.
    expectAll({{"step 3", "ok"}, {"time", "0.05 1"}});
    EXPECT_EQ(engine.clock().frameCount, 3);
    EXPECT_EQ(framesSaved, 3);

    // `wait` counts unscaled time: a slowed game still runs a second's frames.
    engine.clock().timeScale = 0.5f;
    // One unscaled second is 60 frames, which add 60/60 x 0.5 = 0.5 of game time to the 0.05. With
    // the 3 earlier frames and the single one of a bare `step`, that makes 64.
    expectAll({{"wait 1", "ok"}, {"time", "0.55 0.5"}, {"step", "ok"}});
    EXPECT_EQ(engine.clock().frameCount, 64);

    // The upper bound on seconds is 2147483647 / 60, about 35791394: beyond it the number of
    // frames would not fit a signed 32-bit integer.
    expectAll({
        {"step 0", "error: N must be 1 or more, not 0"},
        {"step -2", "error: N must be 1 or more, not -2"},
        {"step 1 2", "error: unexpected \"2\" (usage: step [N])"},
        {"wait -1", "error: SECONDS must be 0 or more"},
        {"wait 1e30", "error: SECONDS must be at most 3.57914e+07"},
        {"wait", "error: missing arguments (usage: wait SECONDS)"},
        {"wait 0", "ok"},
    });
    // Neither the refused lines nor `wait 0` ran a frame.
    EXPECT_EQ(engine.clock().frameCount, 64);

    // An interrupt or the game's own quit stops the frames at once.
    stop = true;
    expectAnswer(console, {"step 10", "ok"});
    // Cleared so that the quit request alone has to hold back the next wait.
    stop = false;
    Application::quit(0);
    expectAnswer(console, {"wait 5", "ok"});
    EXPECT_EQ(engine.clock().frameCount, 64);
}

TEST_F(ConsoleTest, SceneLoadIsAsynchronous) {
    // A load only answers that it has begun: the old scene stays current until frames run, and ten
    // are enough here. Scenes are found by name or by build index, and the old scene's objects are
    // gone after the change.
    expectAll({
        {"scene", "Menu 0"},
        {"scene load Arena", "loading Arena 1"},
        {"scene", "Menu 0"},
        {"step 10", "ok"},
        {"scene", "Arena 1"},
        {"active /Canvas", "error: no object at /Canvas"},
        {"scene load 0", "loading Menu 0"},
        {"step 10", "ok"},
        {"scene", "Menu 0"},
        {"scene load 7", "error: no scene with build index 7"},
        {"scene load Nowhere", "error: no scene named \"Nowhere\""},
        {"scene load", "error: missing arguments (usage: scene load INDEX|NAME)"},
        {"scene now", "error: unexpected \"now\" (usage: scene)"},
    });
}

}  // namespace
}  // namespace sl::app
