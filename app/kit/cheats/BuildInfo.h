#pragma once

#include <string>

#include "Engine/ScriptableObject.h"

namespace FelsorSDK::Cheats {

// The build's commit, stamped by the build pipeline; nothing in the running game changes it.
class BuildInfo : public Engine::ScriptableObject {
public:
    std::string gitCommitHash = "Unknown";

    const std::string& GitCommitHash() const { return gitCommitHash; }
    // The first 7 characters, or the whole hash when it is shorter.
    std::string GitCommitHashShort() const { return gitCommitHash.substr(0, 7); }
    void UpdateBuildInfo(const std::string& commitHash) { gitCommitHash = commitHash; }

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("gitCommitHash", gitCommitHash);
    }
};

} // namespace FelsorSDK::Cheats
