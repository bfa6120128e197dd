// Headless Chromium for the page tests: the DOM it renders for a URL, or why it would not run.
#pragma once
#include <string>

namespace testing_support {

struct BrowserRun {
    std::string dom;     // what --dump-dom printed; empty when the browser did not run
    std::string reason;  // the browser's own complaint when it printed nothing
};

/// The chromium on PATH, or "" when there is none.
std::string findChromium();

/// Loads url in the browser and returns the DOM. The browser's profile, home and stderr go
/// into folder, which the caller owns.
BrowserRun dumpDom(const std::string& browser, const std::string& url, const std::string& folder);

}  // namespace testing_support
