/*
 * Pairs the installation service's settings with the handler that acts on them. The handler's
 * accessors read through Config(), so they give default values when no config is assigned, and its
 * refresh state is held as a coroutine plus the object running it.
 */
#pragma once

#include <string>

#include "Engine/Routine.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class FirebaseInstallationsHandler;

// Configuration of the installation-id service.
class FirebaseInstallations : public TNMetaComponentScriptableObject {
public:
    FirebaseInstallations() { componentName = "FirebaseInstallations"; }

    bool enabled = true;
    // Tested when the handler initializes and again before each wait of the refresh loop.
    bool autoRefreshToken = true;
    // Values below 1 are treated as 1 by the loop.
    int tokenRefreshIntervalMinutes = 160;
    bool generateIdOnInit = true;

    FirebaseInstallationsHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Fetches the installation's id and auth token and refreshes the token every so many minutes of
// game time.
class FirebaseInstallationsHandler : public TNMetaComponentT<FirebaseInstallations> {
public:
    void Initialize() override;
    void Cleanup() override;

    bool Enabled() const { return Config().enabled; }
    bool AutoRefreshToken() const { return Config().autoRefreshToken; }
    int TokenRefreshIntervalMinutes() const { return Config().tokenRefreshIntervalMinutes; }
    bool GenerateIdOnInit() const { return Config().generateIdOnInit; }

    void RefreshToken();
    // Empty until a fetch has succeeded, and again after a confirmed deletion or Cleanup.
    std::string GetInstallationId() const { return _installationId; }
    std::string GetInstallationToken() const { return _installationToken; }
    void DeleteInstallation();
    void SetResult(bool isSuccess, bool isCanceled, bool isDouble) {}

    bool IsRefreshRunning() const { return _refreshRoutine.IsRunning(); }

private:
    const FirebaseInstallations& Config() const;
    void FetchInstallationId();
    void FetchInstallationToken();
    void StartTokenRefresh();
    void StopTokenRefresh();
    static Engine::Routine RefreshRoutine(Engine::Ref<FirebaseInstallationsHandler> self);

    // True only while Initialize runs; lets the refresh loop begin before IsInitialized() holds.
    bool _isInitializing = false;
    std::string _installationId;
    std::string _installationToken;
    Engine::Coroutine _refreshRoutine;
    // The object that started _refreshRoutine; set and reset together with it.
    Engine::Ref<Engine::Behaviour> _refreshRunner;
};

} // namespace TessorinSDK
