// The links out of the game: the store page, the maker's home and privacy pages, the
// feedback mail and sharing. All of them go through the platform's URL opening.
#include "progress/VantroUtils.h"

#include "engine/Http.h"
#include "engine/Platform.h"
#include "progress/Settings.h"
#include "protocol/ServerMessages.h"

namespace {
// Without a translator the text is empty, so the links still work before one is attached.
std::string text(const std::string& key) { return VantroUtils::links.translate ? VantroUtils::links.translate(key) : std::string(); }

// The second argument only names the target in the log line written when there is no address.
void open(const std::string& url, const char* what) {
    if (url.empty()) {
        VantroUtils::MyLogger(std::string("no ") + what + " to open: the game has no server address");
        return;
    }
    Settings::platform().openUrl(url);
}
}  // namespace

// Replaces the whole struct, so the translate and share functions are dropped too and must be
// attached again.
void VantroUtils::resetLinks() { links = Links{AppConfig::SERVER_HOST, AppConfig::STORE_PAGE, AppConfig::FEEDBACK_EMAIL, {}, {}}; }

std::string VantroUtils::makerPageUrl(std::string_view path) {
    if (links.serverHost.empty()) return "";
    // The path is appended as it is, with no separator added.
    return online::serverBaseUrl(links.serverHost) + std::string(path);
}

std::string VantroUtils::storePageUrl() { return links.storePage.empty() ? makerPageUrl(online::HOME_PAGE_PATH) : links.storePage; }

void VantroUtils::rateInAppStore() {
    // Set in memory only; saveSettings stores it for later runs.
    Settings::userHasRatedTheApp = true;
    open(storePageUrl(), "store page");
}

void VantroUtils::updateInAppStore() {
    // Unlike the rated flag, this one is not written by saveSettings.
    Settings::userHasUpdatedTheApp = true;
    open(storePageUrl(), "store page");
}

void VantroUtils::visitHomePage() { open(makerPageUrl(online::HOME_PAGE_PATH), "home page"); }

void VantroUtils::visitPrivacyPolicy() { open(makerPageUrl(online::PRIVACY_PAGE_PATH), "privacy page"); }

void VantroUtils::emailFeedback() {
    // The "[android]" mark is added after translation, so it is the same in every language.
    MySendMailDefaultApp(text("CODE.EMAILFEEDBACK.SUBJECT") + " " + "[android]", text("CODE.EMAILFEEDBACK.BODY"));
}

void VantroUtils::MySendMailDefaultApp(const std::string& subject, const std::string& body) {
    // Both texts must be escaped, since a raw "&" in the subject would end it early. Mail programs
    // may show a "+" literally, so spaces need the %20 form.
    Settings::platform().openUrl("mailto:" + links.feedbackAddress + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

std::string VantroUtils::MyEscapeURL(std::string_view url) {
    // "a b+c" is encoded as "a+b%2Bc" and leaves here as "a%20b%2Bc".
    const std::string encoded = engine::Http::formEncode(url);
    std::string out;
    out.reserve(encoded.size());
    // A "+" of the text itself was escaped as %2B already: every "+" left is a space.
    for (char ch : encoded) {
        if (ch == '+')
            out += "%20";
        else
            out += ch;
    }
    return out;
}

void VantroUtils::shareSocial(const std::string& shareTitle, const std::string& shareDescr, const std::string& shareURL,
                              const std::string& shareText, const engine::Sprite* image) {
    // Each text is replaced on its own, so a caller may pass a title and leave the rest to the
    // defaults.
    const std::string title = shareTitle.empty() ? text("CODE.UTILS.SHARE.TITLE") : shareTitle;
    const std::string descr = shareDescr.empty() ? text("CODE.UTILS.SHARE.DESCR") : shareDescr;
    const std::string body = shareText.empty() ? text("CODE.UTILS.SHARE.TEXT") : shareText;
    MyLogger(image ? "SHARE1" : "SHARE2");
    // Without a share function the call ends with the log line.
    if (links.share) links.share(title, descr, shareURL, body, image);
}
