#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/requests/QueryRecord.h"

namespace TessorinApi::Requests {

// A reply body that is not JSON, or whose values do not fit the record.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// The parsed body; null for an empty (or blank) body. Throws RecordReadError.
nlohmann::json ParseRecordBody(std::string_view text);
// The member of that name: the exact name first, then ignoring case.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name);
[[noreturn]] void ThrowMismatch(std::string_view name, const char* expected, const nlohmann::json& value);

void ReadValue(std::string_view name, const nlohmann::json& value, std::string& out);
void ReadValue(std::string_view name, const nlohmann::json& value, bool& out);
void ReadValue(std::string_view name, const nlohmann::json& value, int32_t& out);
void ReadValue(std::string_view name, const nlohmann::json& value, int64_t& out);
void ReadValue(std::string_view name, const nlohmann::json& value, std::vector<std::string>& out);
template <class T> void ReadValue(std::string_view name, const nlohmann::json& value, std::optional<T>& out) {
    T inner{};
    ReadValue(name, value, inner);
    out = std::move(inner);
}

template <class M> void ReadMember(const nlohmann::json& object, std::string_view name, M& out) {
    const nlohmann::json* value = FindMember(object, name);
    // Missing or null members keep the record's default.
    if (!value || value->is_null()) return;
    ReadValue(name, *value, out);
}

template <class M>
void WriteMember(nlohmann::ordered_json& out, std::string_view name, const M& value, bool omitNull) {
    if constexpr (IsOptional<M>::value) {
        if (value)
            out[std::string(name)] = *value;
        else if (!omitNull)
            out[std::string(name)] = nullptr;
    } else {
        out[std::string(name)] = value;
    }
}
} // namespace detail

// Reads a reply record the way the general JSON reader does: members matched by exact name,
// then ignoring case; unknown members ignored; missing members keep their defaults. An empty
// body (or JSON null) gives no record. Throws RecordReadError.
template <class R> std::optional<R> ReadRecord(std::string_view text) {
    nlohmann::json json = detail::ParseRecordBody(text);
    if (json.is_null()) return std::nullopt;
    if (!json.is_object())
        throw RecordReadError(std::string("Cannot read a record from a JSON ") + json.type_name() + " value");
    R record{};
    std::apply(
        [&](const auto&... property) {
            (detail::ReadMember(json, property.name, record.*(property.member)), ...);
        },
        R::Properties());
    return record;
}

// A plain JSON body of the record's properties in declaration order; `omitNull` leaves out
// optionals without a value instead of writing null.
template <class R> std::string WriteRecord(const R& record, bool omitNull = false) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto&... property) {
            (detail::WriteMember(out, property.name, record.*(property.member), omitNull), ...);
        },
        R::Properties());
    return out.dump();
}

} // namespace TessorinApi::Requests
