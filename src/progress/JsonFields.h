// Forgiving reads of record members: a missing or mistyped member reads as false or 0.
#pragma once
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace json_fields {

inline bool readBool(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

/// Numbers truncate toward zero; values beyond the int range are held at its ends.
inline int readInt(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    if (it->is_number_unsigned()) return it->get<uint64_t>() > INT_MAX ? INT_MAX : static_cast<int>(it->get<uint64_t>());
    if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    double v = std::trunc(it->get<double>());
    return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
}

/// The text as a JSON object, or nullopt (for anything else, including broken text).
inline std::optional<nlohmann::ordered_json> parseObject(const std::string& text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

/// Compact text, as the stored records are written (no blanks, member order kept).
inline std::string compact(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace json_fields
