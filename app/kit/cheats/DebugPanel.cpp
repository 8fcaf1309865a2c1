/*
 * Gathers build, device, user, performance and remote configuration facts as text for debug views.
 * The panels build their text when enabled and hand it to listeners through events, while the
 * performance monitor counts frames in Update and reports from a coroutine. User data comes from
 * the SDK's user service, and its parts are left out when that service is missing.
 */
#include "kit/cheats/DebugPanel.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/AppInfo.h"
#include "Externals/Clipboard.h"
#include "Externals/DeviceInfo.h"
#include "Externals/RemoteConfigClient.h"
#include "api/UserService.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"

namespace FelsorSDK::Cheats {

namespace {

using TessorinSDK::TessorinMeta;
using TessorinSDK::UserService;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Letters first by their lower case, then lower before upper: the culture's ordering of keys.
bool CultureLess(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    // Compared both ways: if neither comes first, the keys differ at most in case.
    const bool folded =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    const bool foldedBack =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    if (folded || foldedBack) return folded;
    // Lower-case letters have higher character codes, so the greater string goes first: "Banner",
    // "Ad", "ad" sort as "ad", "Ad", "Banner". Equal keys give false, as std::sort requires.
    return a > b;
}

} // namespace

// --- debug information ---

std::string DebugPanel::AndroidVersionCode() {
    std::string error;
    const auto info =
        Externals::AndroidRuntime::Current().GetPackageInfo(Externals::AppInfo::Identifier(), 0, error);
    if (!info) {
        Engine::Debug::LogWarning("[DebugPanel] Failed to get Android bundle version code: " + error);
        return "Unknown";
    }
    return std::to_string(info->versionCode);
}

void DebugPanel::ValidateDebugInfo() {
    const auto device = Externals::DeviceInfo::Current();
    std::string text = "=== DEBUG INFO ===\n";
    text += "App version: " + Externals::AppInfo::Version() + "\n";
    if (buildInfo) text += "Git Commit Hash: " + buildInfo->GitCommitHashShort() + "\n";
    text += "Bundle Version Code: " + AndroidVersionCode() + "\n";
    text += "Device:" + device.deviceModel + "\n";
    text += "OS: " + device.operatingSystem + "\n";
    text += "Device ID: " + device.deviceUniqueIdentifier + "\n";
    text += "Graphics: " + device.graphicsDeviceName + "\n";
    text += "====== User ======\n";
    // Without the user service the heading stays and its lines are left out.
    if (auto* user = TessorinMeta::GetServiceStatic<UserService>()) {
        text += "IDFV: " + user->Idfv() + "\n";
        text += "IDFA: " + user->IDFA() + "\n";
        text += "UserID: " + user->UserId().value_or("") + "\n";
        text += std::string("Is HT: ") + TrueFalse(user->IsHT()) + "\n";
        text += std::string("HasUserConsent:  ") + TrueFalse(user->HasUserConsent()) + "\n";
        text += std::string("IsConsentSet: ") + TrueFalse(user->IsConsentSet()) + "\n";
        text += std::string("IsAdsAllowedByUserid: ") + TrueFalse(user->IsAdsAllowedByUserid()) + "\n";
    }
    // Stored before listeners are told, so the copy button gives the same text they received.
    _debugInfo = std::move(text);
    onDebugInfoContentChanged.Invoke(_debugInfo);
}

void DebugPanel::CopyDebugInfoToClipboard() {
    // Copies the text as last built, which is empty before the first ValidateDebugInfo.
    Externals::Clipboard::SetText(_debugInfo);
}

// --- identifiers ---

void DebugUserIds::ValidateDebugInfo() {
    auto* user = TessorinMeta::GetServiceStatic<UserService>();
    // Without the service no event is raised, so the labels keep what they had.
    if (!user) return;
    onIdfvUpdated.Invoke(user->Idfv());
    onIdfaUpdated.Invoke(user->IDFA());
    onUserIdUpdated.Invoke(user->UserId().value_or(""));
}

void DebugUserIds::CopyUserId() {
    // Read again at the press, not taken from the label; without the service the clipboard is left
    // alone.
    if (auto* user = TessorinMeta::GetServiceStatic<UserService>())
        Externals::Clipboard::SetText(user->UserId().value_or(""));
}

void DebugUserIds::CopyIdfv() {
    if (auto* user = TessorinMeta::GetServiceStatic<UserService>())
        Externals::Clipboard::SetText(user->Idfv());
}

void DebugUserIds::CopyIdfa() {
    if (auto* user = TessorinMeta::GetServiceStatic<UserService>())
        Externals::Clipboard::SetText(user->IDFA());
}

// --- frame rate and memory ---

std::string PerformanceMonitor::Format(float framesPerSecond, double heapBytes) {
    // snprintf cuts a longer text to fit the buffer. For example, 59.94 frames per second and
    // 157286400 bytes give "FPS: 59.9" and "Memory: 150.0 MB".
    char text[96];
    std::snprintf(text, sizeof text, "FPS: %.1f\nMemory: %.1f MB", static_cast<double>(framesPerSecond),
                  static_cast<double>(static_cast<float>(heapBytes / 1048576.0)));
    return text;
}

double PerformanceMonitor::HeapSize() {
    // mallinfo2 has size_t fields, so large heaps don't wrap as they would in mallinfo's int
    // fields.
    return static_cast<double>(mallinfo2().uordblks);
}

void PerformanceMonitor::Update() {
    ++frames;
    // Unscaled time keeps the rate true while game time is slowed or paused.
    timeElapsed += Engine::Time::UnscaledDeltaTime();
}

void PerformanceMonitor::OnEnable() {
    StartCoroutine(Report());
}

void PerformanceMonitor::OnDisable() {
    // Without this, enabling again would add a second reporting loop that shares the same
    // counters.
    StopAllCoroutines();
}

Engine::Routine PerformanceMonitor::Report() {
    for (;;) {
        // Made anew each round, so a changed updateInterval takes effect from the next wait.
        auto wait = std::make_shared<Engine::WaitForSeconds>(updateInterval);
        co_yield wait;
        // Divides by the time measured, not by the interval, so a late wake-up doesn't distort the
        // rate: 90 frames in 1.5 s give 60. No time measured gives 0.
        const float fps = timeElapsed > 0 ? static_cast<float>(frames) / timeElapsed : 0.0f;
        onPerformanceUpdated.Invoke(Format(fps, HeapSize()));
        // Both are cleared together, so each report covers only the frames since the last one.
        frames = 0;
        timeElapsed = 0;
    }
}

// --- remote values ---

std::string RemoteConfigReportProvider::BuildMessage() const {
    std::string text = "=== TessorinRemoteConfig ===\n";
    if (tnRemoteConfig)
        for (const auto& [key, value] : tnRemoteConfig->GetAllGameValues().Items())
            text += key + " = " + TessorinSDK::RemoteValueText(value) + "\n";
    text += std::string("=== ") + kHostedServiceName + " Remote Config ===\n";
    // Until the SDK is initialized the hosted service isn't asked, and its section is just the
    // heading.
    if (!TessorinMeta::IsInitialized()) return text;
    const auto& service = Externals::RemoteConfigClient::Default();
    std::vector<std::string> keys = service.ActiveKeys();
    // Only the hosted keys are sorted; the platform's values above keep the order of their
    // collection.
    std::sort(keys.begin(), keys.end(), CultureLess);
    for (const auto& key : keys) {
        std::string value;
        // A key whose read throws a standard exception is still listed, with an empty value, and
        // the rest of the report goes on.
        try {
            value = service.GetString(key);
        } catch (const std::exception&) {
        }
        text += key + " = " + value + "\n";
    }
    return text;
}

void RemoteConfigReportProvider::ValidateView() {
    onPrint.Invoke(BuildMessage());
}

void RemoteConfigReportProvider::CopyToClipboard() {
    // Built anew, so the copy can differ from the printed text if values have changed since.
    Externals::Clipboard::SetText(BuildMessage());
}

} // namespace FelsorSDK::Cheats
