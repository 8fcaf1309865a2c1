/*
 * Turns an enum number into the PascalCase form of its schema name, looked up through the protobuf
 * descriptor.
 */
#include "tessorin/gameapi/EnumText.h"

#include <google/protobuf/descriptor.h>

namespace tessorin::gameapi {

namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
char Upper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Words start after an underscore or a digit; the rest of a shouted word is lowered.
std::string PascalCase(const std::string& name) {
    // LEVEL_2X gives "Level2X" and fooBar gives "FooBar".
    std::string text;
    // Starting as an underscore makes the first letter a word start.
    char previous = '_';
    for (char c : name) {
        if (!IsAlnum(c)) {
            previous = c;
            continue;
        }
        if (!IsAlnum(previous) || IsDigit(previous)) {
            text += Upper(c);
        } else if (IsLower(previous)) {
            text += c;
        } else {
            text += Lower(c);
        }
        // Keeps the source character, not the lowered one: with the output here, LEVEL would come
        // out as "LeVeL".
        previous = c;
    }
    return text;
}

} // namespace

// A null descriptor is treated like an unnamed number and gives the decimal text.
std::string EnumMemberText(const google::protobuf::EnumDescriptor* type, int number) {
    const google::protobuf::EnumValueDescriptor* value = type ? type->FindValueByNumber(number) : nullptr;
    return value ? PascalCase(value->name()) : std::to_string(number);
}

} // namespace tessorin::gameapi
