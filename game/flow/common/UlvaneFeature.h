#pragma once

#include <string>

namespace Game::UlvaneFeature {

// The stored keys of the publisher feature's player identity.
struct UlvaneFeatureConstants {
    static constexpr const char* USER_ID_KEY = "userId";
    static constexpr const char* USER_NAME_KEY = "userName";
    static constexpr const char* USER_ICON_KEY = "userIconId";
};

// The player's identity for the publisher feature, cached over the preference store; each
// write is saved at once.
class UlvaneFeatureParameters {
public:
    UlvaneFeatureParameters() = delete;

    // The stored id; empty when none is stored.
    static std::string UserId();
    static void UserId(const std::string& value);
    // The stored icon; 0 while none is stored or the stored one is 0 or less (read again each time).
    static int UserIconId();
    static void UserIconId(int value);
    // The stored name, "user_123" while none is stored.
    static std::string UserName();
    static void UserName(const std::string& value);

    static void ResetStatics();

private:
    static inline std::string _userId;
    static inline int _userIconId = -1;
    static inline std::string _userName;
};

} // namespace Game::UlvaneFeature
