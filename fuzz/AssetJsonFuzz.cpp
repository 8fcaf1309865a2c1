// Asset files and overlays of JSON onto the SDK's asset types. An input's first byte picks
// the use (its value modulo 3): 0 loads the rest as an asset file (its "$type" names one of the
// types the SDK registers; other assets it names are the program's own data files), 1 populates
// the SDK root from it as the boot scene does, and 2 overlays it onto the asset type the second
// byte picks (the SDK's, or one declaring every kind of field). Whatever any of them leaves in an
// asset writes JSON that overlays back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/UserService.h"
#include "core/analytics/Analytics.h"
#include "core/rateus/RateUs.h"
#include "core/remoteconfig/RemoteConfig.h"
#include "core/root/SdkBoot.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/ui/UIButtonManager.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"

namespace fs = std::filesystem;

namespace {

fs::path g_resources;
std::unique_ptr<Engine::Application> g_app;

// Every kind of field the registry reads, for what the SDK's own types do not declare.
enum class Kind : int16_t { None = 0, One = 1 };
struct Nested : Engine::Serializable {
    int32_t count = 1;
    std::vector<Nested> children;
    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("count", count).Field("children", children);
    }
};
struct AllFieldKinds : Engine::Serializable {
    bool flag = false;
    int32_t number = 0;
    int64_t wide = 0;
    uint32_t unsignedNumber = 0;
    uint8_t small = 0;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string text;
    Kind kind = Kind::None;
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
    std::map<std::string, float> weights;
    std::optional<double> maybe;
    std::optional<std::string> maybeText;
    Nested nested;
    std::vector<Nested> list;
    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("flag", flag)
            .Field("number", number)
            .Field("wide", wide)
            .Field("unsignedNumber", unsignedNumber)
            .Field("small", small)
            .Field("ratio", ratio)
            .Field("precise", precise)
            .Field("text", text)
            .Field("kind", kind)
            .Field("numbers", numbers)
            .Field("texts", texts)
            .Field("weights", weights)
            .Field("maybe", maybe)
            .Field("maybeText", maybeText)
            .Field("nested", nested)
            .Field("list", list);
    }
};

using Make = std::function<std::shared_ptr<Engine::Serializable>()>;
template <class T> Make Maker() {
    return [] { return std::make_shared<T>(); };
}

const std::vector<Make>& AssetTypes() {
    using namespace TessorinSDK;
    static const std::vector<Make> types = {
        Maker<TessorinMetaSetting>(),
        Maker<CoreService>(),
        Maker<Analytics>(),
        Maker<RemoteConfig>(),
        Maker<OverridableRemoteConfig>(),
        Maker<UIGameEvent>(),
        Maker<APIService>(),
        Maker<UserService>(),
        Maker<MetaService>(),
        Maker<AdService>(),
        Maker<FraudDetector>(),
        Maker<RewardBonus>(),
        Maker<ScoreStatSender>(),
        Maker<RateUs>(),
        Maker<AudioAds>(),
        Maker<StorePageSettings>(),
        Maker<VibrationEvent>(),
        Maker<SFXEvent>(),
        Maker<SFXConfig>(),
        Maker<Template>(),
        Maker<UIButtonManager>(),
    };
    return types;
}

// The asset's JSON overlays onto a fresh object of its type, and onto itself, to the same JSON.
void CheckSettles(Engine::Serializable& object, const Make& fresh) {
    const std::string json = Engine::JsonUtility::ToJson(object);
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, object);
        if (fresh) {
            auto other = fresh();
            Engine::JsonUtility::FromJsonOverwrite(json, *other);
            if (Engine::JsonUtility::ToJson(*other) != json) __builtin_trap();
        }
    } catch (const Engine::JsonOverlayError&) {
        __builtin_trap();
    }
    if (Engine::JsonUtility::ToJson(object) != json) __builtin_trap();
}

void WriteInput(std::string_view text) {
    std::ofstream out(g_resources / "assets/fuzz/input.json", std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void LoadAsset(std::string_view text) {
    WriteInput(text);
    auto asset = Engine::Assets::Load("fuzz/input");
    if (asset) CheckSettles(*asset, nullptr);
    Engine::Assets::Unload();
}

void PopulateRoot(std::string_view text) {
    WriteInput(text);
    auto* object = Engine::GameObject::Create("TessorinSDK");
    object->SetActive(false);
    auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
    if (Engine::Assets::Populate("fuzz/input", *root)) CheckSettles(*root, nullptr);
    Engine::Object::Destroy(object);
    g_app->Step(0.02f);
    Engine::Assets::Unload();
}

void OverlayAsset(std::uint8_t pick, std::string_view text) {
    const Make& make = AssetTypes()[pick % AssetTypes().size()];
    auto asset = make();
    try {
        Engine::JsonUtility::FromJsonOverwrite(text, *asset);
    } catch (const Engine::JsonOverlayError&) {
        // What was written before the error stays: it must settle too.
    }
    CheckSettles(*asset, make);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    char pattern[] = "/tmp/asset_json_fuzz.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_resources = pattern;
    // The program's own data files, so assets that name others find them.
    fs::copy(FUZZ_DATA_DIR "/assets", g_resources / "assets", fs::copy_options::recursive);
    fs::create_directories(g_resources / "assets/fuzz");
    Engine::ApplicationOptions options;
    options.resourcesDir = g_resources;
    g_app = std::make_unique<Engine::Application>(options);
    TessorinSDK::RegisterSdkTypes();
    std::atexit([] {
        g_app.reset();
        std::error_code ignored;
        fs::remove_all(g_resources, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 3) {
    case 0:
        LoadAsset(text);
        break;
    case 1:
        PopulateRoot(text);
        break;
    default:
        OverlayAsset(data[1], text);
        break;
    }
    return 0;
}
