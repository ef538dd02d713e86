// text, click, slider: the screen widgets, as a player would use them.
#include <cstdint>

#include "app/console.h"
#include "app/console_commands.h"
#include "platform/core/object.h"

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl::app {
namespace {

// Callers get a reference and need no null check: an object without the widget ends the command
// with an error that names its path.
template <class W>
W& widgetAt(SceneObject& object, const char* kind) {
    W* widget = object.getComponent<W>();
    if (!widget) throw ConsoleError(object.path() + " has no " + kind);
    return *widget;
}

// What keeps a player from using the widget: hidden, switched off or not interactable.
template <class W>
void requireUsable(const W& widget, const char* kind) {
    // The first obstacle found is the one reported, so a hidden widget that is also disabled is
    // called hidden.
    const std::string path = widget.object().path();
    if (!widget.object().activeInHierarchy()) throw ConsoleError(path + " is hidden");
    if (!widget.isEnabled())
        throw ConsoleError("the " + std::string(kind) + " on " + path + " is disabled");
    if (!widget.interactable) {
        throw ConsoleError("the " + std::string(kind) + " on " + path + " is not interactable");
    }
}

Reply text(Console& console, const CommandArgs& args) {
    args.expect(1, SIZE_MAX);
    // There is no requireUsable() call here, so the text of a hidden or disabled widget can still
    // be read.
    return oneLine(widgetAt<Text>(objectAt(console, args.restFrom(0)), "text widget").text);
}

Reply click(Console& console, const CommandArgs& args) {
    args.expect(1, SIZE_MAX);
    Button& button = widgetAt<Button>(objectAt(console, args.restFrom(0)), "button");
    requireUsable(button, "button");
    // Passing the checks above is not enough for "ok": the press itself must report a click.
    if (!button.press())
        throw ConsoleError("the button on " + button.object().path() + " did not click");
    return kOk;
}

// The answer is the value the slider took: clamped to its range, rounded for whole numbers.
Reply slider(Console& console, const CommandArgs& args) {
    args.expect(2, SIZE_MAX);
    // The last word is the value and the words before it are the path, so "slider /Canvas/Music
    // Volume 0.5" splits at 0.5. A bad number is reported before the path is looked up.
    float value = parseFloat(args[args.count() - 1], "VALUE");
    Slider& slider = widgetAt<Slider>(objectAt(console, args.beforeLast(0)), "slider");
    requireUsable(slider, "slider");
    slider.setValue(value);
    // The value is read back from the slider, so the answer can differ from the number typed.
    return formatNumber(slider.value());
}

}  // namespace

void addWidgetCommands(Console& console) {
    console.add(
        {"text", {{"text PATH", "the text of the text widget on PATH (breaks as \\n)"}}, text});
    console.add({"click",
                 {{"click PATH",
                   "presses the button on PATH: ok; an error when it is hidden, "
                   "disabled or not interactable"}},
                 click});
    console.add(
        {"slider", {{"slider PATH VALUE", "sets the slider on PATH: the value it took"}}, slider});
}

}  // namespace sl::app
