// The browser build of the game, served at /play/ from a folder (--web-dir): each file with
// its type, gzip-compressed once for clients that take it, an ETag and "no-cache" (the
// names carry no version, so the browser asks again and usually hears 304). Knows nothing
// of the HTTP transport: the server hands it a path and two request headers.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

inline constexpr std::string_view WEB_GAME_PATH = "/play/";

struct WebAnswer {
    int status = 404;
    std::string contentType = "text/plain; charset=utf-8";
    std::shared_ptr<const std::string> body;  // null: no body (304, redirect)
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebGame {
public:
    /// Files come from `folder` ("" serves nothing). They are read and compressed on the
    /// first request, not at start-up: most server runs never serve the game.
    explicit WebGame(std::string folder);
    /// True when the folder holds the game's page.
    bool available() const;
    const std::string& folder() const { return folder_; }

    /// The answer to GET `path` (which starts with /play), given the request's
    /// Accept-Encoding and If-None-Match headers.
    WebAnswer answer(std::string_view path, std::string_view acceptEncoding, std::string_view ifNoneMatch) const;

    /// The MIME type the game's files are served with, by file name.
    static std::string contentTypeOf(std::string_view name);

private:
    struct File {
        std::shared_ptr<const std::string> plain, gzipped;  // gzipped null: sent as it is
        std::string contentType, etag;
    };
    void load() const;

    std::string folder_;
    mutable std::once_flag loaded_;
    mutable std::map<std::string, File, std::less<>> files_;
};

/// The origin to allow in Access-Control-Allow-Origin for a request from `origin`, when it
/// is one of `allowed` ("*" in the list allows any); nullopt otherwise.
std::optional<std::string> allowedOrigin(const std::vector<std::string>& allowed, std::string_view origin);

}  // namespace server
