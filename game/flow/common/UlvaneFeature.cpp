/*
 * Caches the player's id, icon and name in static fields over PlayerPrefs. A getter goes to the
 * store only while its field holds an unset value, and a setter changes the field and the store
 * together, so the two agree. A store change made elsewhere is not seen once a value is cached.
 */
#include "flow/common/UlvaneFeature.h"

#include "Engine/Application.h"
#include "Engine/PlayerPrefs.h"

namespace Game::UlvaneFeature {

namespace {

// The comma expression registers the reset during static initialisation, without any call from
// outside.
const bool g_resetRegistered =
    (Engine::RegisterStaticReset([] { UlvaneFeatureParameters::ResetStatics(); }), true);

} // namespace

std::string UlvaneFeatureParameters::UserId() {
    if (_userId.empty()) _userId = Engine::PlayerPrefs::GetString(UlvaneFeatureConstants::USER_ID_KEY);
    return _userId;
}

void UlvaneFeatureParameters::UserId(const std::string& value) {
    _userId = value;
    Engine::PlayerPrefs::SetString(UlvaneFeatureConstants::USER_ID_KEY, value);
    Engine::PlayerPrefs::Save();
}

int UlvaneFeatureParameters::UserIconId() {
    // Both -1 and 0 count as not cached, so an icon of 7 is read once while a stored 0 is read on
    // each call.
    if (_userIconId > 0) return _userIconId;
    if (!Engine::PlayerPrefs::HasKey(UlvaneFeatureConstants::USER_ICON_KEY)) return 0;
    _userIconId = Engine::PlayerPrefs::GetInt(UlvaneFeatureConstants::USER_ICON_KEY);
    return _userIconId;
}

void UlvaneFeatureParameters::UserIconId(int value) {
    _userIconId = value;
    Engine::PlayerPrefs::SetInt(UlvaneFeatureConstants::USER_ICON_KEY, value);
    Engine::PlayerPrefs::Save();
}

std::string UlvaneFeatureParameters::UserName() {
    if (_userName.empty())
        _userName = Engine::PlayerPrefs::GetString(UlvaneFeatureConstants::USER_NAME_KEY, "user_123");
    return _userName;
}

void UlvaneFeatureParameters::UserName(const std::string& value) {
    _userName = value;
    Engine::PlayerPrefs::SetString(UlvaneFeatureConstants::USER_NAME_KEY, value);
    Engine::PlayerPrefs::Save();
}

void UlvaneFeatureParameters::ResetStatics() {
    _userId.clear();
    _userIconId = -1;
    _userName.clear();
}

} // namespace Game::UlvaneFeature
