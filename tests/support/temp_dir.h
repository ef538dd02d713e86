#pragma once

#include <filesystem>
#include <string>

namespace sl::test {

// Where tests and benchmarks keep their files: $SL_TEST_TMP when it is set (CTest points it
// into the build tree), else the system's temporary folder. Created when missing.
std::filesystem::path testRoot();

// A fresh, empty folder under testRoot(), named `name`-<process id>-<n> so that parallel test
// processes and repeated fixtures never share one ('/' in the name, as in a parameterised
// test's, becomes '_'). Removed with the object unless kept.
class TempDir {
public:
    explicit TempDir(std::string name);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& file) const {
        return path_ / file;
    }
    // Leaves the folder behind, for a look at what a failed test wrote.
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace sl::test
