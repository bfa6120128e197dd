// The home and privacy pages, plain and in a real (headless) browser.
#include "BackendTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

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

// Runs chromium and returns the DOM it dumps; "" when it could not run.
std::string dumpDom(const std::string& url, const std::string& profile) {
    std::vector<std::string> args = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile,
                                     "--dump-dom",
                                     url};
    if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    int out[2];
    if (pipe(out) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("chromium", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string dom;
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(out[0], buffer.data(), buffer.size())) > 0) dom.append(buffer.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return dom;
}

bool haveChromium() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        if (std::filesystem::exists(std::string(dir) + "chromium")) return true;
    }
    return false;
}

// The page does not depend on the store: one browser run, on SQLite, is enough.
class BrowserPages : public Pages {};

TEST_P(BrowserPages, HeadlessChromiumShowsTheRankings) {
    if (!haveChromium()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    seed();
    TempFolder profile;
    const std::string dom = dumpDom(srv().baseUrl() + "/mobile/vantro/", profile.str());
    ASSERT_FALSE(dom.empty()) << "chromium printed no DOM";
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

INSTANTIATE_TEST_SUITE_P(Backends, Pages, ::testing::Values("sqlite", "postgresql"), backendName);
INSTANTIATE_TEST_SUITE_P(OneStore, BrowserPages, ::testing::Values("sqlite"), backendName);

}  // namespace
