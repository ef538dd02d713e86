/*
 * Gives each object a scratch folder of its own: a cleaned name, the process id and a process-wide
 * counter form the path, which is emptied, created and, unless kept, deleted with the object.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>

namespace sl::test {

namespace fs = std::filesystem;

fs::path testRoot() {
    const char* root = std::getenv("SL_TEST_TMP");
    fs::path dir = root && *root ? fs::path(root) : fs::temp_directory_path();
    fs::create_directories(dir);
    return dir;
}

TempDir::TempDir(std::string name) {
    static std::atomic<int> counter{0};
    std::replace(name.begin(), name.end(), '/', '_');
    path_ =
        testRoot() / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run may bear this very name.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;  // a file still held open elsewhere must not end the test run
    if (!keep_) fs::remove_all(path_, ignored);
}

}  // namespace sl::test
