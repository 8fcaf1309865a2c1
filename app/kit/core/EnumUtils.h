#pragma once

#include <charconv>
#include <string_view>
#include <type_traits>
#include <utility>

namespace FelsorSDK::Utils {

// The named members of an enumeration, which C++ cannot list by itself: an enumeration that
// EnumUtils reads specialises this with
//     static constexpr std::pair<std::string_view, E> members[] = {{"A", E::A}, ...};
template <class E> struct EnumMembers;

struct EnumUtils {
    // The member that `name` names (exact case) or whose number it is; else defaultValue.
    template <class T> static T GetEnumValueOrDefault(std::string_view name, T defaultValue) {
        static_assert(std::is_enum_v<T>);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        for (const auto& [memberName, value] : EnumMembers<T>::members)
            if (memberName == name) return value;
        using U = std::underlying_type_t<T>;
        std::string_view digits = name;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        U number{};
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return defaultValue;
        for (const auto& member : EnumMembers<T>::members)
            if (static_cast<U>(member.second) == number) return member.second;
        return defaultValue;
    }
};

} // namespace FelsorSDK::Utils
