#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

// Opens web pages (the privacy policy, store pages) in the user's browser. Only plain http
// and https addresses with a host get through; the address is handed to `xdg-open` as one
// argument of an argument vector, never to a shell.
class Web {
public:
    // Returns whether the address was accepted. A refused address is logged as an error and
    // nothing runs. Headless, or while recording, accepted addresses are only recorded.
    static bool openUrl(std::string_view url);
    // Whether openUrl would accept the address.
    static bool isAllowed(std::string_view url);

    static void setRecording(bool recording);
    static std::vector<std::string> opened();
    static void clearOpened();

    // What starts the browser, given the argument vector ({"xdg-open", url}); returns whether
    // it started. Tests put a fake in; an empty function restores posix_spawnp.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void setLauncher(Launcher launcher);
};

}  // namespace sl
