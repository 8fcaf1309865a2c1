#pragma once

#include <string>
#include <type_traits>

#include <google/protobuf/generated_enum_reflection.h>

namespace tessorin::gameapi {

// The PascalCase text of an enum member, as stored keys use it (`UNSET_SOUND_TYPE` gives
// "UnsetSoundType"); a number the enum does not name gives its decimal text.
std::string EnumMemberText(const google::protobuf::EnumDescriptor* type, int number);

template <class E>
requires std::is_enum_v<E> std::string EnumMemberText(E value) {
    return EnumMemberText(google::protobuf::GetEnumDescriptor<E>(), static_cast<int>(value));
}

} // namespace tessorin::gameapi
