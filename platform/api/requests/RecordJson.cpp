#include "api/requests/RecordJson.h"

#include <cctype>
#include <limits>

#include "Engine/JsonText.h"

namespace TessorinApi::Requests::detail {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlank(std::string_view text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}
} // namespace

nlohmann::json ParseRecordBody(std::string_view text) {
    if (IsBlank(text)) return nullptr;
    std::string what;
    auto json = Engine::ParseJsonText(text, what);
    if (json) return std::move(*json);
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto close = what.find("] "); !what.empty() && what.front() == '[' && close != std::string::npos)
        what.erase(0, close + 2);
    throw RecordReadError("Invalid JSON: " + what);
}

const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name) {
    if (auto exact = object.find(std::string(name)); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoringCase(it.key(), name)) return &*it;
    return nullptr;
}

void ThrowMismatch(std::string_view name, const char* expected, const nlohmann::json& value) {
    throw RecordReadError("Cannot read member '" + std::string(name) + "': expected " + expected + ", got " +
                          value.dump());
}

void ReadValue(std::string_view name, const nlohmann::json& value, std::string& out) {
    if (value.is_string())
        out = value.get<std::string>();
    else if (value.is_boolean())
        out = value.get<bool>() ? "True" : "False";
    else if (value.is_number())
        out = value.dump();
    else
        ThrowMismatch(name, "a text", value);
}

void ReadValue(std::string_view name, const nlohmann::json& value, bool& out) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true")) {
            out = true;
            return;
        }
        if (EqualsIgnoringCase(text, "false")) {
            out = false;
            return;
        }
    }
    ThrowMismatch(name, "a flag", value);
}

namespace {
template <class I>
void ReadInteger(std::string_view name, const nlohmann::json& value, I& out, const char* what) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
                out = static_cast<I>(v);
                return;
            }
        } else {
            auto v = value.get<int64_t>();
            if (v >= std::numeric_limits<I>::min() && v <= std::numeric_limits<I>::max()) {
                out = static_cast<I>(v);
                return;
            }
        }
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        try {
            size_t used = 0;
            long long v = std::stoll(text, &used, 10);
            if (used == text.size() && v >= std::numeric_limits<I>::min() &&
                v <= std::numeric_limits<I>::max()) {
                out = static_cast<I>(v);
                return;
            }
        } catch (const std::exception&) {
        }
    }
    ThrowMismatch(name, what, value);
}
} // namespace

void ReadValue(std::string_view name, const nlohmann::json& value, int32_t& out) {
    ReadInteger(name, value, out, "a 32-bit integer");
}

void ReadValue(std::string_view name, const nlohmann::json& value, int64_t& out) {
    ReadInteger(name, value, out, "a 64-bit integer");
}

void ReadValue(std::string_view name, const nlohmann::json& value, std::vector<std::string>& out) {
    if (!value.is_array()) ThrowMismatch(name, "a list of texts", value);
    std::vector<std::string> items;
    for (const auto& item : value) {
        std::string text;
        if (!item.is_null()) ReadValue(name, item, text);
        items.push_back(std::move(text));
    }
    out = std::move(items);
}

} // namespace TessorinApi::Requests::detail
