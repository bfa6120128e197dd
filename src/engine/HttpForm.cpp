// The form encoding every Http transport shares.
#include "engine/Http.h"

namespace engine {

// Reserves three bytes per input byte, the worst case, so appending never reallocates. Bytes are
// read as unsigned to keep both hex indexes within 0 to 15: "a b+" becomes "a+b%2B", and byte C3
// becomes "%C3".
std::string Http::formEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == '*';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
