/*
 * Builds request URLs and sorts replies into none, text or JSON object. Both URL builders start
 * from serverBaseUrl; buildRequestUrl packs its JSON message with CryptSimple, and acceptReply
 * undoes the same packing for packed replies. No request is sent from here.
 */
#include "protocol/ServerMessages.h"

#include "engine/Http.h"
#include "protocol/MessagePacking.h"

namespace online {

std::string serverBaseUrl(std::string_view host) {
    std::string base(host);
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string buildRequestUrl(std::string_view host, std::string_view endpoint, const nlohmann::ordered_json& message,
                            std::string_view appId) {
    std::string url = serverBaseUrl(host);
    url.append(endpoint);
    url += "?data=";
    // dump() throws on strings that are not valid UTF-8, so the message must hold only valid text.
    // Form encoding comes last because Base64 can contain '+', '/' and '=', which have meanings of
    // their own in a query.
    url += engine::Http::formEncode(CryptSimple(message.dump()));
    url += "&aid=";
    url.append(appId);
    return url;
}

std::string buildVersionCheckUrl(std::string_view host, std::string_view appId, std::string_view appVersion, std::string_view unique) {
    std::string url = serverBaseUrl(host);
    url.append(VERSION_ENDPOINT);
    url += "?appid=" + engine::Http::formEncode(appId);
    url += "&appver=" + engine::Http::formEncode(appVersion);
    url += "&unique=" + engine::Http::formEncode(unique);
    return url;
}

ServerReply acceptReply(std::string_view transportError, std::string_view body, ReplyPacking packing) {
    ServerReply reply;
    if (!transportError.empty() || body == "error") return reply;
    if (packing == ReplyPacking::Packed) {
        auto unpacked = tryDecryptSimple(body);
        if (!unpacked) return reply;
        reply.text = std::move(*unpacked);
    } else {
        if (!isValidUtf8(body)) return reply;
        reply.text = std::string(body);
    }
    if (reply.text.empty()) return reply;
    // From here on there is usable text, so each early return below reports NotJson with the text
    // kept, where the returns above leave None.
    reply.kind = ServerReply::Kind::NotJson;
    if (reply.text.front() != '{') return reply;
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // which the next line tests.
    auto parsed = nlohmann::ordered_json::parse(reply.text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return reply;
    reply.json = std::move(parsed);
    reply.kind = ServerReply::Kind::Json;
    return reply;
}

}  // namespace online
