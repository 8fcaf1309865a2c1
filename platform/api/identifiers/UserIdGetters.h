#pragma once

#include <optional>
#include <string>

#include "Engine/Object.h"

namespace QDKit::UserId {

class UserIdAndroidPluginManager;

// One device identifier, asked of the plug-in and answered later.
class IUserIdGettable {
public:
    virtual ~IUserIdGettable() = default;
    virtual void Retrieve() = 0;
    virtual bool IsSet() const = 0;
    // No value until one arrives.
    virtual const std::optional<std::string>& Value() const = 0;
    virtual bool IsDone() const = 0;
    virtual void Dispose() = 0;
};

class UserIdBase : public IUserIdGettable {
public:
    bool IsSet() const override { return isSet; }
    const std::optional<std::string>& Value() const override { return identifierValue; }
    bool IsDone() const override { return isDone; }

    // "UserIdGetter <controllerName>: <msg> <isSensitiveData> <isForce>" to the engine log.
    static void Log(const std::string& msg, bool isSensitiveData, bool isForce);

protected:
    std::optional<std::string> identifierValue;
    bool isDone = false;
    bool isSet = false;
    static inline const std::string controllerName;
    int retryCount = 5;
    float retryDelay = 1.0f;

    // The bridge whose events a getter listens to, and its subscription tokens.
    Engine::Ref<UserIdAndroidPluginManager> _bridge;
    int _successToken = 0;
    int _errorToken = 0;
};

// The platform's user id, read by the plug-in's content reader; the last valid one is cached.
class ContentReaderUserid final : public UserIdBase {
public:
    static constexpr const char* PREFS_KEY_USERIDCONTENT = "c_userid_cached";

    ContentReaderUserid();
    ~ContentReaderUserid() override;
    void Retrieve() override;
    void Dispose() override;

    void SubmitTessorinData(const std::string& value);
    void SubmitTessorinError(const std::string& error);
    // Digits, lower-case letters and "-" only.
    static bool IsValid(const std::optional<std::string>& value);

    bool IsTryAgain() const { return isTryAgain; }

private:
    bool isTryAgain = false;
};

class AppsetUserId final : public UserIdBase {
public:
    AppsetUserId();
    ~AppsetUserId() override;
    void Retrieve() override;
    void Dispose() override;

    void SubmitAppSetId(const std::string& value);
    void SubmitAppSetIdError(const std::string& message);
};

class GaidUserId final : public UserIdBase {
public:
    GaidUserId();
    ~GaidUserId() override;
    void Retrieve() override;
    void Dispose() override;

    void SubmitGaid(const std::string& value);
    void SubmitGaidError(const std::string& message);
};

} // namespace QDKit::UserId
