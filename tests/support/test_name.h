#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sl::test {

// "Suite.Test" of the running test, fit for a file name (a parameterised test's '/' becomes
// '_'), or `otherwise` outside a test.
inline std::string currentTestName(const std::string& otherwise = "no-test") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : otherwise;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace sl::test
