/*
 * Drives the engine through a console, either for plain frames or for a script, with the store
 * saved by the hook that runs after each frame.
 */
#include "app/headless.h"

#include <ostream>

#include "app/console.h"
#include "app/options.h"
#include "app/replay.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace sl::app {

int runHeadless(Engine& engine, const Options& options, std::istream* script, std::ostream& out,
                const std::function<bool()>& interrupted) {
    Console::Host host;
    host.frameTime = options.frameTime;
    host.afterFrame = [] { Store::current().save(); };  // nearly free when nothing changed
    host.stopRequested = interrupted;
    Console console(engine, host);
    // The recorder is attached before the first frame or script line, so it misses none.
    if (auto* recorder = engine.findService<Recorder>()) recorder->watch(console);

    if (!script) {
        if (options.frames < 0) {
            while (!console.interrupted())
                console.runFrames(1);
        } else {
            console.runFrames(options.frames);
        }
        return Application::exitCode();
    }
    // A negative count means endless frames only without a script; here it is skipped like zero.
    if (options.frames > 0) console.runFrames(options.frames);
    ScriptResult result = runScript(console, *script, out);
    return result.errors > 0 ? 1 : Application::exitCode();
}

}  // namespace sl::app
