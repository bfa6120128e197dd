/*
 * Reads the whole game folder into memory on the first request that needs a file, then answers
 * from that map. Loading prepares the content type, the tag and, where it pays, a gzip copy of
 * each file, so a request only looks up a name and picks headers and a body. Bodies are shared
 * pointers, so answers share the file's bytes instead of copying them. Changes in the folder after
 * loading are not picked up.
 */
#include "server/WebGame.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace server {
namespace {

std::string_view extensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// These names are compared with their case, as in contentTypeOf. The PNG images are left out
// because that format is already compressed.
bool worthCompressing(std::string_view name) {
    const std::string_view e = extensionOf(name);
    return e == ".wasm" || e == ".js" || e == ".data" || e == ".html" || e == ".json" || e == ".css" || e == ".ttc" ||
           e == ".ttf";
}

// Returns null on any zlib failure, which load treats as "send the file plain".
std::shared_ptr<const std::string> gzip(const std::string& input) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH can complete and no output loop is needed.
    std::string out(deflateBound(&z, static_cast<uLong>(input.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cuts the buffer from that upper bound to the bytes really written.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return nullptr;
    return std::make_shared<const std::string>(std::move(out));
}

// FNV-1a: the same content gives the same tag in every server process.
std::string etagOf(const std::string& content) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : content) h = (h ^ c) * 1099511628211ull;
    static const char* hex = "0123456789abcdef";
    std::string tag = "\"";
    // Sixteen hex digits, highest first and with leading zeros kept. The quotes belong to the tag:
    // the header requires them, and matchesTag compares them too.
    for (int shift = 60; shift >= 0; shift -= 4) tag += hex[(h >> shift) & 15];
    return tag + "\"";
}

// "gzip", "deflate, gzip;q=0.8", "*": any coding list that takes gzip with a weight above 0.
bool acceptsGzip(std::string_view acceptEncoding) {
    size_t at = 0;
    while (at <= acceptEncoding.size()) {
        // With no comma left, find gives npos and min turns it into the end of the text; at then
        // lands one past the end and the loop stops.
        const size_t end = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
        std::string_view item = acceptEncoding.substr(at, end - at);
        at = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        // For "deflate, gzip;q=0.8" the second item gives the coding "gzip" and the weight text
        // "0.8", so the answer is yes. "gzip;q=0" alone gives no.
        const std::string_view coding = item.substr(0, item.find_first_of("; "));
        if (coding != "gzip" && coding != "*") continue;
        const size_t q = item.find("q=");
        if (q == std::string_view::npos) return true;
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string weight(item.substr(q + 2));
        if (std::strtod(weight.c_str(), nullptr) > 0) return true;
    }
    return false;
}

bool matchesTag(std::string_view ifNoneMatch, const std::string& etag) {
    if (ifNoneMatch == "*") return true;
    size_t at = 0;
    while (at < ifNoneMatch.size()) {
        size_t end = ifNoneMatch.find(',', at);
        std::string_view item = ifNoneMatch.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // If-None-Match is compared weakly, so W/"abc" matches "abc"; a proxy may have added the
        // prefix on the way.
        if (item.substr(0, 2) == "W/") item.remove_prefix(2);
        if (item == etag) return true;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

}  // namespace

WebGame::WebGame(std::string folder) : folder_(std::move(folder)) {}

bool WebGame::available() const {
    std::error_code ec;
    // With the error_code overload a missing or unreadable folder gives false instead of an
    // exception.
    return !folder_.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder_) / "index.html", ec);
}

std::string WebGame::contentTypeOf(std::string_view name) {
    const std::string_view e = extensionOf(name);
    if (e == ".html") return "text/html; charset=utf-8";
    if (e == ".js") return "text/javascript; charset=utf-8";
    if (e == ".wasm") return "application/wasm";
    if (e == ".json") return "application/json";
    if (e == ".css") return "text/css; charset=utf-8";
    if (e == ".png") return "image/png";
    if (e == ".svg") return "image/svg+xml";
    if (e == ".ico") return "image/x-icon";
    // answer sends "nosniff", so a browser will not run a script or apply a style sheet sent with
    // this fallback type. A new extension of that kind needs its own line above.
    return "application/octet-stream";
}

void WebGame::load() const {
    namespace fs = std::filesystem;
    if (!available()) return;
    std::error_code ec;
    const fs::path root(folder_);
    // An error during the walk ends it without throwing; files read up to then stay served.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The key is the path below the folder with forward slashes, the form a URL has after the
        // prefix: "/play/js/app.js" looks up "js/app.js".
        const std::string name = it->path().lexically_relative(root).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        // A file that could not be opened is left out and answers 404.
        if (!in) continue;
        File f;
        f.plain = std::make_shared<const std::string>(content.str());
        f.contentType = contentTypeOf(name);
        f.etag = etagOf(*f.plain);
        if (worthCompressing(name)) {
            f.gzipped = gzip(*f.plain);
            // A copy that saves nothing is dropped, which also drops the Vary header for that
            // file.
            if (f.gzipped && f.gzipped->size() >= f.plain->size()) f.gzipped = nullptr;
        }
        files_.emplace(name, std::move(f));
    }
}

WebAnswer WebGame::answer(std::string_view path, std::string_view acceptEncoding, std::string_view ifNoneMatch) const {
    WebAnswer a;
    if (path == WEB_GAME_PATH.substr(0, WEB_GAME_PATH.size() - 1)) {
        // Relative links on the page need the slash.
        a.status = 301;
        a.headers.emplace_back("Location", std::string(WEB_GAME_PATH));
        return a;
    }
    // Simultaneous first requests wait here until loading is done. Afterwards files_ is only read,
    // so the lookups need no lock.
    std::call_once(loaded_, [this] { load(); });
    // The prefix is cut by length, not compared, so the caller must pass only paths that start
    // with it. The min keeps substr from throwing on a shorter path.
    std::string_view name = path.substr(std::min(path.size(), WEB_GAME_PATH.size()));
    if (name.empty()) name = "index.html";
    // Only names found in the folder are served, so no path can reach outside it.
    auto it = files_.find(name);
    if (it == files_.end()) {
        a.body = std::make_shared<const std::string>("not found");
        return a;
    }
    const File& f = it->second;
    a.headers.emplace_back("ETag", f.etag);
    a.headers.emplace_back("Cache-Control", "no-cache");
    a.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Tells caches to keep the compressed and plain answers apart. It goes to clients that get the
    // plain body too, and to a 304, since both depend on the same stored file.
    if (f.gzipped) a.headers.emplace_back("Vary", "Accept-Encoding");
    if (matchesTag(ifNoneMatch, f.etag)) {
        a.status = 304;
        return a;
    }
    a.status = 200;
    a.contentType = f.contentType;
    if (f.gzipped && acceptsGzip(acceptEncoding)) {
        a.headers.emplace_back("Content-Encoding", "gzip");
        a.body = f.gzipped;
    } else {
        a.body = f.plain;
    }
    return a;
}

// A request without an origin gets nullopt even when "*" is listed. Otherwise the first entry that
// fits decides, and an origin must match exactly, scheme and port included.
std::optional<std::string> allowedOrigin(const std::vector<std::string>& allowed, std::string_view origin) {
    if (origin.empty()) return std::nullopt;
    for (const std::string& o : allowed) {
        if (o == "*") return std::string("*");
        if (o == origin) return std::string(origin);
    }
    return std::nullopt;
}

}  // namespace server

namespace server {

// The folder fixed at build time counts only if its page exists when the server runs; the empty
// result makes available() false.
std::string defaultWebDir() {
#ifdef VANTRO_WEB_SITE_DIR
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(VANTRO_WEB_SITE_DIR) / "index.html", ec))
        return VANTRO_WEB_SITE_DIR;
#endif
    return "";
}

}  // namespace server
