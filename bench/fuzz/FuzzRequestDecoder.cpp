// libFuzzer target for the server's request decoder: every byte string, both as the packed
// "data" value itself and packed first (so the fuzzer reaches the JSON and member checks).
#include "protocol/MessagePacking.h"
#include "server/RequestDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const std::string packed = online::CryptSimple(input);
    for (const std::string* data : {&input, &packed}) {
        auto account = server::decodeAccountMessage(*data);
        if (!account && account.error.empty()) __builtin_trap();  // a refusal always names its reason
        auto ranking = server::decodeRankingQuery(*data);
        if (ranking && (ranking.value->limit < 0 || ranking.value->limit > server::MAX_RANKING_ROWS)) __builtin_trap();
        auto upload = server::decodeReplayUpload(*data);
        if (!upload && upload.error.empty()) __builtin_trap();
        if (upload && (upload.value->score < 1 || upload.value->score > server::MAX_TOTAL)) __builtin_trap();
        auto query = server::decodeReplayQuery(*data);
        if (!query && query.error.empty()) __builtin_trap();
    }
    if (auto text = online::tryDecryptSimple(input)) {
        if (online::CryptSimple(*text) != input && online::tryDecryptSimple(online::CryptSimple(*text)) != text) {
            __builtin_trap();  // unpacking and packing must agree
        }
    }
    server::parseVersion(input);
    server::filterPublicName(input);
    server::isAcceptableLogin(input);
    return 0;
}
