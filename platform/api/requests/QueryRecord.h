#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace TessorinApi::Requests {

// One public property of a request or reply record: its wire name and the member it reads.
// A record lists its properties, in declaration order, in `static auto Properties()`.
template <class R, class M> struct Property {
    std::string_view name;
    M R::*member;
};

template <class R, class M> constexpr Property<R, M> Prop(std::string_view name, M R::*member) {
    return Property<R, M>{name, member};
}

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class> inline constexpr bool kAlwaysFalse = false;
} // namespace detail

// The standard text form of a query value: text unchanged, integers in decimal, flags
// "True"/"False"; an optional without a value has none.
template <class T> std::optional<std::string> QueryText(const T& value) {
    if constexpr (detail::IsOptional<T>::value) {
        if (!value) return std::nullopt;
        return QueryText(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no query text form for this property type");
    }
}

// Percent-encoding of a URI data string: letters, digits and "-._~" stay, every other
// UTF-8 byte becomes "%" and two upper-case hexadecimal digits.
std::string EscapeDataString(std::string_view text);

// "name=value" pairs of the record's set, non-empty properties, joined by "&", each side escaped.
template <class R> std::string BuildQuery(const R& record) {
    std::string query;
    auto append = [&](std::string_view name, const std::optional<std::string>& text) {
        if (!text || text->empty()) return;
        if (!query.empty()) query += '&';
        query += EscapeDataString(name);
        query += '=';
        query += EscapeDataString(*text);
    };
    std::apply(
        [&](const auto&... property) { (append(property.name, QueryText(record.*(property.member))), ...); },
        R::Properties());
    return query;
}

} // namespace TessorinApi::Requests
