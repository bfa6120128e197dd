// The home and privacy pages, plain and in a real (headless) browser.
#include "BackendTest.h"
#include "HeadlessBrowser.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace testing_support;

class Pages : public BackendTest {
protected:
    void seed() {
        ASSERT_EQ(srv().signup("ann", "secret1", "Annie <3"), "ok");
        ASSERT_EQ(srv().signup("bob", "secret2", "Bobby"), "ok");
        ASSERT_EQ(srv().logupd("ann", "secret1", 4321, 17, 99), "ok");
        ASSERT_EQ(srv().logupd("bob", "secret2", 1234, 8765, 3), "ok");
    }
};

TEST_P(Pages, HomePageShowsTheThreeRankingsWithoutScripts) {
    seed();
    const Reply r = srv().get("/mobile/vantro/");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body.find("<script"), std::string::npos);
    for (const char* id : {"id=\"scores\"", "id=\"richest\"", "id=\"players\"", "Annie 3", "Bobby", "4321", "8765"}) {
        EXPECT_NE(r.body.find(id), std::string::npos) << id;
    }
    EXPECT_LT(r.body.find("Annie"), r.body.find("Bobby")) << "scores come first, Ann leads them";
    EXPECT_EQ(srv().get("/mobile/vantro").status, 302);
}

TEST_P(Pages, PrivacyPageSaysWhatIsStored) {
    const Reply r = srv().get("/mobile/privacy-vantro.html");
    ASSERT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("argon2id"), std::string::npos);
    EXPECT_NE(r.body.find("e-mail"), std::string::npos);
}

// The page does not depend on the store: one browser run, on SQLite, is enough.
class BrowserPages : public Pages {};

TEST_P(BrowserPages, HeadlessChromiumShowsTheRankings) {
    const std::string browser = findChromium();
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    seed();
    TempFolder folder;
    const BrowserRun run = dumpDom(browser, srv().baseUrl() + "/mobile/vantro/", folder.str());
    // A browser that cannot start here (no sandbox it may use, say) is the machine's limit.
    if (run.dom.empty()) GTEST_SKIP() << "chromium could not start: " << run.reason;
    const std::string& dom = run.dom;
    const auto scores = dom.find("id=\"scores\"");
    const auto richest = dom.find("id=\"richest\"");
    const auto players = dom.find("id=\"players\"");
    ASSERT_NE(scores, std::string::npos);
    ASSERT_NE(richest, std::string::npos);
    ASSERT_NE(players, std::string::npos);
    EXPECT_NE(dom.find("Annie 3", scores), std::string::npos);
    EXPECT_LT(dom.find("Bobby", richest), dom.find("Annie", richest)) << "Bob is the richest";
    EXPECT_NE(dom.find("8765"), std::string::npos);
}

// Where the browser cannot start, the skip carries its own words, not a bare "no DOM".
TEST(HeadlessBrowser, ABrowserThatCannotStartSaysWhy) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"echo 'Starting' >&2; echo '[9:9:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox!' >&2; exit 1",
         "No usable sandbox!"},
        {"exit 3", "exited with status 3"},
        {"kill -SEGV $$", "killed by signal 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder folder;
        const std::string browser = folder.file("chromium");
        {
            std::ofstream out(browser);
            out << "#!/bin/sh\n" << c.script << "\n";
        }
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        const BrowserRun run = dumpDom(browser, "http://127.0.0.1:9/", folder.str());
        EXPECT_EQ(run.dom, "");
        EXPECT_NE(run.reason.find(c.reason), std::string::npos) << run.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Pages, ::testing::Values("sqlite", "postgresql"), backendName);
INSTANTIATE_TEST_SUITE_P(OneStore, BrowserPages, ::testing::Values("sqlite"), backendName);

}  // namespace
