#include "Externals/DeviceProfile.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "Engine/Application.h"
#include "Engine/JsonText.h"

namespace Externals {

namespace {

struct ProfileState {
    std::mutex mutex;
    std::filesystem::path path;
    std::optional<nlohmann::json> profile;
};

ProfileState& State() {
    static ProfileState state;
    static const bool registered = (Engine::RegisterStaticReset([] { DeviceProfile::Clear(); }), true);
    (void)registered;
    return state;
}

} // namespace

bool DeviceProfile::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        Clear();
        if (error) *error = why;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<nlohmann::json> read = Engine::ParseJsonText(text.str(), why);
    if (!read) return fail(file.string() + " is not valid JSON: " + why);
    nlohmann::json parsed = std::move(*read);
    if (!parsed.is_object()) return fail(file.string() + " is not a JSON object");
    auto& state = State();
    std::lock_guard guard(state.mutex);
    state.path = file;
    state.profile = std::move(parsed);
    return true;
}

void DeviceProfile::Clear() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    state.path.clear();
    state.profile.reset();
}

bool DeviceProfile::IsLoaded() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    return state.profile.has_value();
}

std::filesystem::path DeviceProfile::Path() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    return state.path;
}

std::optional<nlohmann::json> DeviceProfile::Section(const std::string& name) {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    if (!state.profile) return std::nullopt;
    auto it = state.profile->find(name);
    if (it == state.profile->end()) return std::nullopt;
    return *it;
}

} // namespace Externals
