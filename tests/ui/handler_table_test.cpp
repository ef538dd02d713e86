/*
 * Checks a table that finds component handlers by class and function name, and two ways of running
 * what it finds: a direct call and a button binding. A shared builder registers the handlers of a
 * recording component and of its subclass; tests look up a class, then a handler within it, and
 * compare the recorded calls. Bindings also leave entries in an engine service, and the key of an
 * entry leads back to the handler in the table. Lookups return pointers, so each test keeps its
 * table in a local while it uses them.
 */
#include "platform/ui/handler_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"

namespace sl {
namespace {

// Covers the argument kinds under test: none, int, bool, string, float and object reference. Each
// handler notes its call as text, except the one that throws.
class Panel : public Component {
public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Close() { calls.push_back("Close"); }
    void SelectLevel(int index) { calls.push_back("SelectLevel " + std::to_string(index)); }
    void Show(bool on) { calls.push_back(on ? "Show true" : "Show false"); }
    void Visit(std::string link) { calls.push_back("Visit " + link); }
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    // An empty reference is noted as "Swap " with no name; the check keeps it from being
    // dereferenced.
    void Swap(Ref<SceneObject> panel) { calls.push_back("Swap " + (panel ? panel->name() : "")); }
    void Broken() { throw std::out_of_range("index 7 of 3"); }
};

// A subclass inherits its base's handlers under its own class name.
class SidePanel : public Panel {};

// The on() calls chain from add(), so a handler is listed under the class at the head of its
// chain. A new handler in Panel can be found by name only once it has a row here.
HandlerTable panelTable() {
    HandlerTable t;
    t.add<Panel>("Panel")
        .on(SL_HANDLER(Panel, Open))
        .on(SL_HANDLER(Panel, Close))
        .on(SL_HANDLER(Panel, SelectLevel))
        .on(SL_HANDLER(Panel, Show))
        .on(SL_HANDLER(Panel, Visit))
        .on(SL_HANDLER(Panel, Volume))
        .on(SL_HANDLER(Panel, Swap))
        .on(SL_HANDLER(Panel, Broken));
    // Open is registered through the subclass although Panel defines it, which the lookups by key
    // further down rely on.
    t.add<SidePanel>("SidePanel").on(SL_HANDLER(SidePanel, Open));
    return t;
}

TEST(HandlerTable, RunsEachKindOfHandlerWithItsArgument) {
    Engine engine;
    SceneObject& target = engine.createObject("Target");
    Panel& panel = engine.createObject("Menu").addComponent<Panel>();
    const HandlerTable table = panelTable();
    const HandlerTable::Class& c = *table.find("Panel");
    struct Case {
        const char* handler;
        HandlerArg arg;
        const char* signature;
        const char* call;
    };
    // Each row passes an argument of the kind its handler takes, and {} where it takes none.
    // std::to_string prints a float with six decimals, so 0.5 is noted as 0.500000.
    const Case cases[] = {
        {"Open", {}, "Open()", "Open"},
        {"SelectLevel", 3, "SelectLevel(int)", "SelectLevel 3"},
        {"Show", false, "Show(bool)", "Show false"},
        {"Visit", std::string("https://example.org/a b"), "Visit(string)",
         "Visit https://example.org/a b"},
        {"Volume", 0.5f, "Volume(float)", "Volume 0.500000"},
        {"Swap", Ref<SceneObject>(&target), "Swap(object)", "Swap Target"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.handler);
        const HandlerTable::Handler* h = c.find(k.handler);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->signature(), k.signature);
        // One panel serves all rows, so the list is cleared for the comparison to see this row's
        // call alone.
        panel.calls.clear();
        EXPECT_TRUE(callHandler(panel, *h, k.arg));
        EXPECT_EQ(panel.calls, std::vector<std::string>{k.call});
    }
    EXPECT_EQ(c.find("open"), nullptr);  // names are matched letter for letter
    EXPECT_EQ(table.find("panel"), nullptr);
}

// The console's call and a button share one guard: the error is logged against the component
// and returned, and the next call runs.
TEST(HandlerTable, AnErrorInsideIsLoggedAndReturnedLikeAButtonsHandler) {
    // The log is reached through static functions and may still hold lines from earlier tests,
    // whereas the error count starts anew with the engine.
    Log::clear();
    Engine engine;
    Panel& panel = engine.createObject("Menu").addComponent<Panel>();
    const HandlerTable table = panelTable();
    const HandlerTable::Class& c = *table.find("Panel");
    std::string error;
    EXPECT_FALSE(callHandler(panel, *c.find("Broken"), {}, &error));
    EXPECT_EQ(error, "index 7 of 3");
    EXPECT_EQ(engine.errorCount(), 1u);
    ASSERT_FALSE(Log::recent(1).empty());
    // The logged line must carry both the exception's text and the path of the component's object,
    // here "/Menu".
    EXPECT_NE(Log::recent(1).back().text.find("index 7 of 3"), std::string::npos);
    EXPECT_NE(Log::recent(1).back().text.find("/Menu"), std::string::npos);
    EXPECT_TRUE(callHandler(panel, *c.find("Open"), {}, &error));
    EXPECT_EQ(panel.calls, std::vector<std::string>{"Open"});
}

// A button bound by a row runs the handler like one bound by member function: with its fixed
// argument, the throwing one logged without stopping the next listener.
TEST(HandlerTable, ABindingByRowPressesLikeAnyOther) {
    Log::clear();
    Engine engine;
    Panel& panel = engine.createObject("Menu").addComponent<Panel>();
    Button& button = engine.createObject("Button").addComponent<Button>();
    const HandlerTable table = panelTable();
    const HandlerTable::Class& c = *table.find("Panel");
    // The throwing handler is bound first, so the recorded SelectLevel call shows that the press
    // went on after the error.
    bindHandler(button.onClick, panel, *c.find("Broken"));
    bindHandler(button.onClick, panel, *c.find("SelectLevel"), 4);
    EXPECT_TRUE(button.press());
    EXPECT_EQ(panel.calls, std::vector<std::string>{"SelectLevel 4"});
    EXPECT_EQ(engine.errorCount(), 1u);
    ASSERT_EQ(engine.service<BoundHandlers>().entries().size(), 2u);
    // Entry 1 belongs to the second binding. Its key alone, without a class name, leads back to
    // the handler it was made from.
    EXPECT_EQ(table.find(engine.service<BoundHandlers>().entries()[1].key)->name, "SelectLevel");
}

TEST(HandlerTable, FindsTheComponentOfAClassOrOfItsSubclass) {
    Engine engine;
    SceneObject& object = engine.createObject("Side");
    SidePanel& side = object.addComponent<SidePanel>();
    const HandlerTable table = panelTable();
    // A SidePanel is also a Panel, so both lookups give the same component. The reverse fails
    // below: a plain Panel is no SidePanel, and the result is null.
    EXPECT_EQ(HandlerTable::componentOf(object, *table.find("Panel")), &side);
    EXPECT_EQ(HandlerTable::componentOf(object, *table.find("SidePanel")), &side);
    SceneObject& plain = engine.createObject("Plain");
    plain.addComponent<Panel>();
    EXPECT_EQ(HandlerTable::componentOf(plain, *table.find("SidePanel")), nullptr);
}

// Bindings note what they bind, and the key tells handlers apart by identity, not by type:
// a binding through a subclass is the base's handler.
TEST(HandlerTable, KnowsEveryHandlerABindingReaches) {
    Engine engine;
    Panel& panel = engine.createObject("Menu").addComponent<Panel>();
    SidePanel& side = engine.createObject("Side").addComponent<SidePanel>();
    Button& button = engine.createObject("Button").addComponent<Button>();
    bind(button, panel, &Panel::Close);
    bind(button, panel, &Panel::SelectLevel, 2);
    bind(button, side, &SidePanel::Open);
    bind(button, panel, &Panel::Close);  // noted once
    const HandlerTable table = panelTable();
    const auto& bound = engine.service<BoundHandlers>().entries();
    // Four bindings were made, but the repeated Close adds no entry, which leaves Close,
    // SelectLevel and Open in the order they were first bound.
    ASSERT_EQ(bound.size(), 3u);
    std::vector<std::string> names;
    for (const BoundHandlers::Entry& e : bound) {
        const HandlerTable::Handler* h = table.find(e.key);
        ASSERT_NE(h, nullptr) << e.targetClass;
        names.push_back(h->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Close", "SelectLevel", "Open"}));
    EXPECT_NE(HandlerKey::of(&Panel::Open), HandlerKey::of(&Panel::Close));
    // SidePanel declares no Open of its own, so &SidePanel::Open names the function inherited from
    // Panel and both expressions give one key.
    EXPECT_EQ(HandlerKey::of(&SidePanel::Open), HandlerKey::of(&Panel::Open));
    HandlerTable partial;
    partial.add<Panel>("Panel").on(SL_HANDLER(Panel, Open));
    EXPECT_EQ(partial.find(bound.front().key), nullptr);  // Close is not offered there
}

}  // namespace
}  // namespace sl
