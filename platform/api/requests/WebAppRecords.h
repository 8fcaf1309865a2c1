#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/requests/QueryRecord.h"

namespace TessorinApi::Requests::WebApp {

struct GetUserIdRequest {
    std::string packageId;
    std::string idfv;
    std::string gameVersion;
    std::string sdkVersion;

    static auto Properties() {
        using R = GetUserIdRequest;
        return std::make_tuple(Prop("packageId", &R::packageId), Prop("idfv", &R::idfv),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion));
    }
};

struct UserStatusRequest {
    std::string packageId;
    std::string userId;
    std::string idfa;
    std::string idfv;
    std::string gameVersion;

    static auto Properties() {
        using R = UserStatusRequest;
        return std::make_tuple(Prop("packageId", &R::packageId), Prop("userId", &R::userId),
                               Prop("idfa", &R::idfa), Prop("idfv", &R::idfv),
                               Prop("gameVersion", &R::gameVersion));
    }
};

struct RegisterUserRequest {
    std::string userId;
    std::string packageId;
    std::string gameVersion;
    std::string sdkVersion;

    static auto Properties() {
        using R = RegisterUserRequest;
        return std::make_tuple(Prop("userId", &R::userId), Prop("packageId", &R::packageId),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion));
    }
};

struct SubmitUserDataRequest {
    std::string packageId;
    std::string gameVersion;
    std::string sdkVersion;
    std::string userId;

    static auto Properties() {
        using R = SubmitUserDataRequest;
        return std::make_tuple(Prop("packageId", &R::packageId), Prop("gameVersion", &R::gameVersion),
                               Prop("sdkVersion", &R::sdkVersion), Prop("userId", &R::userId));
    }
};

struct LocationVerificationRequest {
    std::string userId;
    std::string packageId;
    std::string gameVersion;
    std::string sdkVersion;
    std::string verificationSessionId;

    static auto Properties() {
        using R = LocationVerificationRequest;
        return std::make_tuple(Prop("userId", &R::userId), Prop("packageId", &R::packageId),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion),
                               Prop("verificationSessionId", &R::verificationSessionId));
    }
};

// Plain JSON bodies: every member written (RegisterUserRequestPayload) or nulls left out (the others).
struct RegisterUserRequestPayload {
    std::string idfv;
    std::string firebaseDeviceToken;
    bool notificationEnabled = false;

    static auto Properties() {
        using R = RegisterUserRequestPayload;
        return std::make_tuple(Prop("idfv", &R::idfv), Prop("firebaseDeviceToken", &R::firebaseDeviceToken),
                               Prop("notificationEnabled", &R::notificationEnabled));
    }
};

struct SubmitUserDataRequestPayload {
    std::optional<std::string> firebaseDeviceToken;
    std::optional<std::string> firebaseAppInstanceId;
    std::optional<std::string> adjustId;
    std::optional<bool> notificationEnabled;
    std::optional<std::string> idfa;
    std::optional<std::string> idfv;

    static auto Properties() {
        using R = SubmitUserDataRequestPayload;
        return std::make_tuple(Prop("firebaseDeviceToken", &R::firebaseDeviceToken),
                               Prop("firebaseAppInstanceId", &R::firebaseAppInstanceId),
                               Prop("adjustId", &R::adjustId),
                               Prop("notificationEnabled", &R::notificationEnabled), Prop("idfa", &R::idfa),
                               Prop("idfv", &R::idfv));
    }
};

struct LocationVerificationPayload {
    bool provided = false;
    bool mocked = false;
    std::optional<std::string> location;

    static auto Properties() {
        using R = LocationVerificationPayload;
        return std::make_tuple(Prop("provided", &R::provided), Prop("mocked", &R::mocked),
                               Prop("location", &R::location));
    }
};

struct GetUserIdResponse {
    std::string userId;
    std::string market;
    std::string platform;

    static auto Properties() {
        using R = GetUserIdResponse;
        return std::make_tuple(Prop("userId", &R::userId), Prop("market", &R::market),
                               Prop("platform", &R::platform));
    }
};

struct UserStatusResponse {
    std::vector<std::string> requiredDataFields;
    std::vector<std::string> verifications;

    static auto Properties() {
        using R = UserStatusResponse;
        return std::make_tuple(Prop("requiredDataFields", &R::requiredDataFields),
                               Prop("verifications", &R::verifications));
    }
};

} // namespace TessorinApi::Requests::WebApp
