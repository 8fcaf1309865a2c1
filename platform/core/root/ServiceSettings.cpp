#include "core/root/ServiceSettings.h"

#include <exception>

#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

void ApplyRemoteSettings(const Engine::Serializable& defaults, Engine::Serializable& live,
                         const std::string& json, const std::string& noDataLine,
                         const std::string& errorPrefix, Engine::FieldNameMatch match) {
    try {
        Engine::JsonUtility::CopyFields(defaults, live);
    } catch (const std::exception& error) {
        // The defaults are our own fields written by the same registry; only a broken
        // declaration gets here.
        TessorinMeta::Log(errorPrefix + error.what(), "error");
        return;
    }
    if (json.empty()) {
        TessorinMeta::Log(noDataLine, "log");
        return;
    }
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, live, match);
    } catch (const std::exception& error) {
        TessorinMeta::Log(errorPrefix + error.what(), "error");
    }
}

} // namespace TessorinSDK
