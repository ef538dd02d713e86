/*
 * Checks a web address and hands it to the desktop's opener. openUrl runs the address through
 * refusal, the same test isAllowed uses, then either records it or starts xdg-open, through the
 * launcher if one is set and through spawnBrowser otherwise. Recording flag, recorded addresses
 * and launcher sit in one process-wide WebState, and its mutex must be held for each access to
 * them.
 */
#include "platform/media/web.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/application.h"
#include "platform/core/log.h"

extern char** environ;

namespace sl {
namespace {

constexpr std::size_t kMaxLength = 2048;

struct WebState {
    std::mutex mutex;
    bool recording = false;
    std::vector<std::string> opened;
    Web::Launcher launcher;
};

WebState& state() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static WebState s;
    return s;
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The characters a store or privacy address needs. Everything a shell or a browser command
// line could read as syntax (quotes, backticks, ; | $ < > ( ) { } [ ] \ ! * ^ and spaces)
// stays out, even though no shell is ever involved.
bool allowedCharacter(char c) {
    if (isAlnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case ':':
        case '/':
        case '?':
        case '#':
        case '&':
        case '=':
        case '+':
        case ',':
        case '%':
        case '@':
            return true;
        default:
            return false;
    }
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the address is lowered, so the prefix has to be given in lower case.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// "host.example.com" or "host:8080": dot-separated labels of letters, digits and inner hyphens.
bool validAuthority(std::string_view authority) {
    std::string_view host = authority;
    if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon; a second one lands in the port and fails the digit test.
        host = authority.substr(0, colon);
        std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep the number at or below 99999, so it cannot overflow before the
        // range check.
        if (port.empty() || port.size() > 5) return false;
        unsigned number = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        if (number == 0 || number > 65535) return false;  // no such port
    }
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing dot is noticed: after "host." start equals the
    // size, the label is empty and the host is refused.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        std::string_view label = host.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!isAlnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

// Why an address is refused, or nullptr when it is fine.
const char* refusal(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxLength) return "address too long";
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return "only http and https addresses are opened";
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (!allowedCharacter(c)) return "address holds a character that is not allowed";
        // Two hex digits must follow within the address: "%2F" passes, while "%2" at the very end
        // or "%zz" does not.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return "address holds a broken percent escape";
    }
    // The authority ends at the first slash, question mark or hash, or at the end of the address:
    // "host:8080/a?b" gives "host:8080".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // '@' is an allowed character because paths and queries may hold it; only ahead of the path is
    // it refused.
    if (authority.find('@') != std::string_view::npos) return "address carries a user name";
    if (!validAuthority(authority)) return "address has no valid host";
    return nullptr;
}

bool spawnBrowser(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers lead into argv's own strings, which must stay unchanged until the spawn
    // returns. The cast is there because posix_spawnp takes char* entries; it does not write to
    // them.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // The result is an error number, not -1 with errno. Success means the opener was started; its
    // exit status is not looked at.
    if (rc != 0) return false;
    // Reap the opener when it exits so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool Web::isAllowed(std::string_view url) {
    return refusal(url) == nullptr;
}

bool Web::openUrl(std::string_view url) {
    if (const char* why = refusal(url)) {
        // Shortened and reduced to printable ASCII, so that a refused address with, say, a newline
        // in it cannot break up the log line.
        std::string shown(url.substr(0, 120));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                c = '?';
        Log::error(std::string("Web: refused to open \"") + shown + "\": " + why);
        return false;
    }
    WebState& s = state();
    Launcher launcher;
    {
        std::lock_guard lock(s.mutex);
        // Tested before the launcher, so a launcher that is set is not called while recording or
        // headless.
        if (s.recording || Application::headless()) {
            s.opened.emplace_back(url);
            return true;
        }
        // Copied under the lock and called after it is released: the mutex is not recursive, so a
        // launcher that called back into Web would otherwise deadlock.
        launcher = s.launcher;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    bool started = launcher ? launcher(argv) : spawnBrowser(argv);
    if (!started) Log::error("Web: could not start xdg-open for " + std::string(url));
    return started;
}

void Web::setRecording(bool recording) {
    // Switching recording on or off leaves the addresses recorded so far; clearOpened removes
    // them.
    std::lock_guard lock(state().mutex);
    state().recording = recording;
}

std::vector<std::string> Web::opened() {
    std::lock_guard lock(state().mutex);
    return state().opened;
}

void Web::clearOpened() {
    std::lock_guard lock(state().mutex);
    state().opened.clear();
}

void Web::setLauncher(Launcher launcher) {
    // Takes effect from the next openUrl; a call already past its lock keeps the copy it took.
    std::lock_guard lock(state().mutex);
    state().launcher = std::move(launcher);
}

}  // namespace sl
