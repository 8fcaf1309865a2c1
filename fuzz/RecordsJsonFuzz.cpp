// The reply records of the platform's web calls, read as the request helper reads them, and the
// sanity-check reply as the core service reads it. An input's first byte picks the reply (its value
// modulo 11); the rest is also read as the ad unit ids' reply and fallback file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Debug.h"
#include "Engine/Serialization.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/RecordJson.h"
#include "api/requests/ReplyRecords.h"
#include "api/requests/ScoreRecords.h"
#include "api/requests/WebAppRecords.h"
#include "core/startup/VpnResponse.h"

using namespace TessorinApi::Requests;

namespace {

// What reads writes back as a body that reads to the same record.
template <class R> void ReadRecordAndRewrite(std::string_view text) {
    std::optional<R> record;
    try {
        record = ReadRecord<R>(text);
    } catch (const RecordReadError&) {
        return;
    }
    if (!record) return;
    const std::string body = WriteRecord(*record);
    std::optional<R> again;
    try {
        again = ReadRecord<R>(body);
    } catch (const RecordReadError&) {
        __builtin_trap();
    }
    if (!again || WriteRecord(*again) != body) __builtin_trap();
}

// The sanity-check reply overlays a fresh answer; what it holds then overlays to itself.
void ReadVpnReply(std::string_view text) {
    TessorinSDK::VpnResponse response;
    try {
        Engine::JsonUtility::FromJsonOverwrite(text, response);
    } catch (const std::exception&) {
        return;
    }
    const std::string json = Engine::JsonUtility::ToJson(response);
    TessorinSDK::VpnResponse again;
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, again);
    } catch (const std::exception&) {
        __builtin_trap();
    }
    if (Engine::JsonUtility::ToJson(again) != json) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 11) {
    case 0:
        ReadRecordAndRewrite<Empty::EmptyResponse>(text);
        break;
    case 1:
        ReadRecordAndRewrite<UnifiedId::UnifiedIdStatusResponse>(text);
        break;
    case 2:
        ReadRecordAndRewrite<UnifiedId::UnifiedIdTokenResponse>(text);
        break;
    case 3:
        ReadRecordAndRewrite<UnifiedId::UnifiedIdRefreshResponse>(text);
        break;
    case 4:
        ReadRecordAndRewrite<LiveRamp::LiveRampStatusResponse>(text);
        break;
    case 5:
        ReadRecordAndRewrite<LiveRamp::LiveRampEmailHashResponse>(text);
        break;
    case 6:
        ReadRecordAndRewrite<TessoMeta::MetaResponse>(text);
        break;
    case 7:
        ReadRecordAndRewrite<Score::ScoreGamekeyResponse>(text);
        break;
    case 8:
        ReadRecordAndRewrite<WebApp::GetUserIdResponse>(text);
        break;
    case 9:
        ReadRecordAndRewrite<WebApp::UserStatusResponse>(text);
        break;
    default:
        ReadVpnReply(text);
        break;
    }
    std::string error;
    (void)TessorinSDK::Ads::RemoteAdUnitsInitializer::RemoteAdIdsData::FromJson(std::string(text), error);
    return 0;
}
