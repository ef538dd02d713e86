/*
 * Presses a button and checks which of its listeners run, with what arguments and in what order.
 * The fixture builds a canvas with a button under it, and a separate object whose component
 * records its calls as text. Tests bind member functions or add plain lambdas, call press(), then
 * compare its result, the recorded calls and, where a listener throws, the engine's error count
 * and the log.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/binding.h"
#include "platform/ui/canvas.h"
#include "tests/support/frames.h"

namespace sl {
namespace {

using sl::test::kFrame;

// A screen's controller with the kinds of handlers scenes bind buttons to.
class Menu : public Component {
public:
    // Handlers append here as they run, argument included, so one comparison checks calls, order
    // and values. Broken() throws and leaves no entry.
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void SelectLevel(int index) { calls.push_back("SelectLevel " + std::to_string(index)); }
    void FPSOn(bool on) { calls.push_back(on ? "FPSOn true" : "FPSOn false"); }
    void DownloadGame(std::string link) { calls.push_back("DownloadGame " + link); }
    void Broken() { throw std::out_of_range("index 7 of 3"); }
};

class ButtonPress : public ::testing::Test {
protected:
    ButtonPress() {
        SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        buttonObject = &canvas.createChild("Play");
        button = &buttonObject->addComponent<Button>();
        menu = &engine.createObject("Menu").addComponent<Menu>();
    }
    // The pointers below refer to objects created through this engine and are filled in by the
    // constructor.
    Engine engine;
    SceneObject* buttonObject;
    Button* button;
    Menu* menu;
};

TEST_F(ButtonPress, BindingsPassTheirArgumentAndAThrowingOneDoesNotStopTheRest) {
    bind(*button, *menu, &Menu::Play);
    bind(*button, *menu, &Menu::Broken);
    bind(*button, *menu, &Menu::SelectLevel, 3);
    bind(*button, *menu, &Menu::FPSOn, true);
    // The literal is a const char* while the handler takes a std::string, so this binding also
    // covers the conversion of its argument.
    bind(*button, *menu, &Menu::DownloadGame, "https://example.com/game");
    int plain = 0;
    button->onClick.add([&] {
        ++plain;
        throw std::runtime_error("listener failed");
    });
    button->onClick.add([&] { ++plain; });

    // The result tells that the press was carried out, not that its listeners succeeded: it is
    // true although two of them throw.
    EXPECT_TRUE(button->press());
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play", "SelectLevel 3", "FPSOn true",
                                                     "DownloadGame https://example.com/game"}));
    // The first lambda counts itself before it throws, so 2 means that both ran. The two errors
    // are Broken() and that lambda.
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(engine.errorCount(), 2u);
    EXPECT_TRUE(Log::contains("index 7 of 3", LogLevel::Error));
}

TEST_F(ButtonPress, ADestroyedListenerIsSkipped) {
    Menu& gone = engine.createObject("Gone").addComponent<Menu>();
    // The listener to be destroyed is bound first, so the press has to get past it to reach the
    // second one.
    bind(*button, gone, &Menu::Play);
    bind(*button, *menu, &Menu::Play);
    engine.destroy(gone.object());
    engine.frame(kFrame);

    EXPECT_TRUE(button->press());
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(button->onClick.size(), 1u);  // and dropped
}

TEST_F(ButtonPress, DoesNothingUnlessShownEnabledAndInteractable) {
    struct Case {
        const char* what;
        void (*set)(Button&, SceneObject& parent);
    };
    // Each case breaks a single condition, so a refused press can be put down to that one. The
    // lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"hidden", [](Button& b, SceneObject&) { b.object().setActive(false); }},
        {"parent hidden", [](Button&, SceneObject& parent) { parent.setActive(false); }},
        {"disabled", [](Button& b, SceneObject&) { b.setEnabled(false); }},
        {"not interactable", [](Button& b, SceneObject&) { b.interactable = false; }},
    };
    bind(*button, *menu, &Menu::Play);
    for (const Case& c : cases) {
        c.set(*button, *buttonObject->parent());
        EXPECT_FALSE(button->press()) << c.what;
        EXPECT_TRUE(menu->calls.empty()) << c.what;
        // All four conditions are restored whichever one was changed, so the next case, and the
        // press after the loop, start from a button that works.
        buttonObject->parent()->setActive(true);
        buttonObject->setActive(true);
        button->setEnabled(true);
        button->interactable = true;
    }
    EXPECT_TRUE(button->press());
    EXPECT_EQ(menu->calls.size(), 1u);
}

}  // namespace
}  // namespace sl
