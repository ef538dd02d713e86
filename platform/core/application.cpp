/*
 * Holds process-wide settings in file-local state behind static functions. A quit is only recorded
 * here, for whoever polls quitRequested to act on.
 */
#include "platform/core/application.h"

namespace sl {
namespace {

std::atomic<bool> g_quit{false};
std::atomic<int> g_exitCode{0};
bool g_headless = true;
bool g_fpsReadout = false;
// Built on first use, so it is ready even during static initialisation; the path is empty until
// setDataDir.
std::filesystem::path& dataDirPath() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

// The code is stored before the flag, so a thread that sees the request also sees its code.
void Application::quit(int exitCode) {
    g_exitCode = exitCode;
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
int Application::exitCode() {
    return g_exitCode;
}
void Application::resetQuit() {
    g_quit = false;
    g_exitCode = 0;
}
bool Application::fpsReadout() {
    return g_fpsReadout;
}

void Application::setFpsReadout(bool shown) {
    g_fpsReadout = shown;
}

bool Application::headless() {
    return g_headless;
}
void Application::setHeadless(bool headless) {
    g_headless = headless;
}
const std::filesystem::path& Application::dataDir() {
    return dataDirPath();
}
void Application::setDataDir(std::filesystem::path dir) {
    dataDirPath() = std::move(dir);
}
const char* Application::version() {
    return SL_VERSION;
}

}  // namespace sl
