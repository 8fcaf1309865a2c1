#pragma once

#include <string>

namespace FelsorSDK::TessoMeta {

// A kit configuration handler fed by the game API.
class IMetaHandler {
public:
    virtual ~IMetaHandler() = default;
    virtual std::string EndPoint() const = 0;
    virtual bool IsOn() const = 0;
    virtual bool IsReady() const = 0;
    virtual float ReadyTime() const = 0;
    virtual const std::string& Parameters() const = 0;
    virtual void GetConfig() = 0;
};

} // namespace FelsorSDK::TessoMeta
