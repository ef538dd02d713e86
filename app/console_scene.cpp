// scene, scene load, tree, active: what is loaded and how its objects stand.
#include <charconv>
#include <cstdint>

#include "app/console.h"
#include "app/console_commands.h"
#include "platform/core/engine.h"

namespace sl::app {
namespace {

constexpr const char* kScene = "scene";
constexpr const char* kLoad = "scene load INDEX|NAME";

// Only a word that is an integer to its last character counts as a build index: "2" does, while
// "2nd" is looked up as a name, as is a number too large for an int. The result is never null,
// because both kinds of miss throw.
const SceneList::Entry* sceneEntry(Engine& engine, std::string_view which) {
    int index = 0;
    auto [ptr, ec] = std::from_chars(which.data(), which.data() + which.size(), index);
    if (ec == std::errc() && ptr == which.data() + which.size()) {
        // A numeric word with no matching index fails here and is not tried as a name.
        if (const SceneList::Entry* e = engine.scenes().find(index)) return e;
        throw ConsoleError("no scene with build index " + std::string(which));
    }
    if (const SceneList::Entry* e = engine.scenes().find(which)) return e;
    throw ConsoleError("no scene named \"" + std::string(which) + "\"");
}

// Starts the asynchronous load the game's own scene changes use; `step` finishes it.
Reply load(Engine& engine, const CommandArgs& args) {
    // The count includes the word "load" itself, so args[1] is the scene.
    args.expect(2, 2, kLoad);
    const SceneList::Entry& entry = *sceneEntry(engine, args[1]);
    // Index and name both end up as the entry's build index, so the two forms start the same load.
    if (!engine.loadScene(entry.buildIndex)) throw ConsoleError("the load did not start (see log)");
    return "loading " + entry.name + " " + std::to_string(entry.buildIndex);
}

Reply scene(Console& console, const CommandArgs& args) {
    Engine& engine = console.engine();
    // "load" is picked out first, because the plain form below accepts no arguments.
    if (args.count() >= 1 && args[0] == "load") return load(engine, args);
    args.expect(0, 0, kScene);
    return engine.activeSceneName() + " " + std::to_string(engine.activeSceneIndex());
}

// "+ Name" for an object whose own active flag is set, "- Name" for one hidden itself; the
// children of a hidden object are hidden too, whatever their sign.
void listTree(const SceneObject& object, int depth, std::vector<std::string>& lines) {
    // Parents come before their children, indented by twice the depth: an object at depth 2 gets
    // four blanks.
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    (object.activeSelf() ? "+ " : "- ") + object.name());
    for (std::size_t i = 0; i < object.childCount(); ++i)
        listTree(object.child(i), depth + 1, lines);
}

Reply tree(Console& console, const CommandArgs& args) {
    std::vector<std::string> lines;
    if (args.count() == 0) {
        for (SceneObject* root : console.engine().roots())
            listTree(*root, 0, lines);
    } else {
        // The whole rest of the line is the path, so object names may contain blanks.
        listTree(objectAt(console, args.restFrom(0)), 0, lines);
    }
    return Reply(std::move(lines));
}

Reply active(Console& console, const CommandArgs& args) {
    // There is no upper limit, since a path with blanks arrives as several words.
    args.expect(1, SIZE_MAX);
    return objectAt(console, args.restFrom(0)).activeInHierarchy() ? "1" : "0";
}

}  // namespace

void addSceneCommands(Console& console) {
    console.add({"scene",
                 {{kScene, "the active scene's name and build index: \"WeaponSelect 2\""},
                  {kLoad, "starts an asynchronous load: \"loading NAME INDEX\"; step to finish"}},
                 scene});
    console.add({"tree",
                 {{"tree [PATH]",
                   "the object tree, two blanks a level: \"+ Name\" active, "
                   "\"- Name\" hidden itself"}},
                 tree});
    console.add({"active", {{"active PATH", "1 or 0: active in the hierarchy"}}, active});
}

}  // namespace sl::app
