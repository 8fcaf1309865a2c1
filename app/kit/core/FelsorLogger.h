#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace FelsorSDK::Utils {

class ModuleLogger;

// The kit's log lines, written to the engine log with the kit's prefix.
class FelsorLogger {
public:
    static constexpr std::string_view PREFIX = "[FelsorSDK]";

    FelsorLogger() = delete;

    static void Log(std::string_view message = {}, const Engine::Object* context = nullptr);
    static void Log(std::string_view module, std::string_view message,
                    const Engine::Object* context = nullptr);
    static void LogWarning(std::string_view message = {}, const Engine::Object* context = nullptr);
    static void LogWarning(std::string_view module, std::string_view message,
                           const Engine::Object* context = nullptr);
    static void LogError(std::string_view message = {}, const Engine::Object* context = nullptr);
    static void LogError(std::string_view module, std::string_view message,
                         const Engine::Object* context = nullptr);
    // The exception as the engine logs it, without the prefix.
    static void LogException(const std::exception& exception, const Engine::Object* context = nullptr);

    static ModuleLogger ForModule(std::string moduleName);
};

// Stamps the kit's lines with a module name. Its information level is silent.
class ModuleLogger {
public:
    explicit ModuleLogger(std::string moduleName) : moduleName(std::move(moduleName)) {}

    void Log(std::string_view message = {}, const Engine::Object* context = nullptr) const;
    void LogWarning(std::string_view message = {}, const Engine::Object* context = nullptr) const;
    void LogError(std::string_view message = {}, const Engine::Object* context = nullptr) const;
    void LogException(const std::exception& exception, const Engine::Object* context = nullptr) const;

private:
    std::string moduleName;
};

} // namespace FelsorSDK::Utils
