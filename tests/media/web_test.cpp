/*
 * Checks which addresses Web::openUrl takes and where an accepted one goes: into the Web::opened()
 * record when headless or recording, otherwise to the launcher as an argument list. The fixture's
 * launcher only appends that list to `launched`, so comparing the two containers shows which route
 * a call took. Launcher, record, log and headless flag outlive a test, so the fixture clears them
 * on the way in or puts them back on the way out.
 */
#include "platform/media/web.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace sl {
namespace {

// Every test runs with a fake launcher in place, so no browser ever starts.
class WebOpen : public ::testing::Test {
protected:
    WebOpen() {
        Web::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        Web::clearOpened();
        Log::clear();
    }
    ~WebOpen() override {
        Web::setRecording(false);
        // RecordsStoreAndPrivacyAddressesWhenHeadless sets no flag itself, so tests that turn
        // headless off must not leave it off.
        Application::setHeadless(true);
        // The launcher captured `this`, so it must not outlive the fixture.
        Web::setLauncher({});
        Web::clearOpened();
    }
    std::vector<std::vector<std::string>> launched;
};

TEST_F(WebOpen, RefusesAnythingButAPlainWebAddress) {
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "privacy.html",
        "//example.com/page",
        "ftp://example.com/file",
        "https://",
        "https:///path",
        "https://example.com/a b",
        "https://example.com/\nrm -rf ~",
        "https://example.com/;rm -rf ~",
        "https://example.com/|sh",
        "https://example.com/$(reboot)",
        "https://example.com/`reboot`",
        "https://example.com/\"quoted\"",
        "https://example.com/'quoted'",
        "https://example.com/a>b",
        "https://example.com/a\\b",
        "https://example.com/%zz",
        "https://user@example.com/",
        "https://-flag.example.com/",
        "https://exa_mple.com/",
        "https://example.com:port/",
        "https://example.com:0/",
        "https://example.com:00000/",
        "https://example.com:65536/",
        "https://example.com:99999/",
        "https://example.com/caf\xc3\xa9",
    };
    Application::setHeadless(false);  // would really launch, were it accepted
    for (const char* url : refused) {
        EXPECT_FALSE(Web::openUrl(url)) << url;
        EXPECT_FALSE(Web::isAllowed(url)) << url;
    }
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(Web::opened().empty());
    EXPECT_TRUE(Log::contains("Web: refused", LogLevel::Error));
}

// Edges of what the refused list turns away: port 65535 passes where 65536 fails, and %E2 passes
// where %zz, not hex digits, fails.
const char* const kAccepted[] = {
    "https://play.google.com/store/apps/details?id=com.example.game&hl=en",
    "http://example.com/privacy-policy.html",
    "https://example.com:8443/path/page_2?a=1&b=two+words#top",
    "https://example.com:65535/",
    "HTTPS://Example.COM/%E2%9C%93",
};

TEST_F(WebOpen, RecordsStoreAndPrivacyAddressesWhenHeadless) {
    for (const char* url : kAccepted)
        EXPECT_TRUE(Web::openUrl(url)) << url;
    EXPECT_EQ(Web::opened(), std::vector<std::string>(std::begin(kAccepted), std::end(kAccepted)));
    EXPECT_TRUE(launched.empty());
}

TEST_F(WebOpen, LaunchesXdgOpenWithTheAddressAsOneArgument) {
    Application::setHeadless(false);
    ASSERT_TRUE(Web::openUrl(kAccepted[0]));
    ASSERT_EQ(launched.size(), 1u);
    // The address holds an `&`, at which a shell would cut it; as a single element it arrives
    // whole.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", kAccepted[0]}));

    // An installed recorder wins over a real launch.
    Web::setRecording(true);
    EXPECT_TRUE(Web::openUrl(kAccepted[1]));
    EXPECT_EQ(launched.size(), 1u);
    // One entry only: the first address, which was launched, was not recorded.
    EXPECT_EQ(Web::opened(), std::vector<std::string>{kAccepted[1]});
}

}  // namespace
}  // namespace sl
