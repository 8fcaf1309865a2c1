/*
 * Builds the kit's log lines and hands them to the engine's log. FelsorLogger has two overloads
 * per level, one that adds the prefix and one that also adds a module name, and the two helpers at
 * the top give each its format. ModuleLogger stores a module name and passes its warnings and
 * errors through the second overload. Exceptions go on unformatted from both classes.
 */
#include "kit/core/FelsorLogger.h"

#include "Engine/Debug.h"

namespace FelsorSDK::Utils {

namespace {

// "ready" becomes "[FelsorSDK] ready". The default empty message leaves the prefix and its
// trailing space.
std::string KitMessage(std::string_view message) {
    std::string text(FelsorLogger::PREFIX);
    text += ' ';
    text += message;
    return text;
}

// Module "Ads" and message "ready" give "[FelsorSDK][Ads] ready", with no space between the prefix
// and the module.
std::string ModuleMessage(std::string_view module, std::string_view message) {
    std::string text(FelsorLogger::PREFIX);
    text += '[';
    text += module;
    text += "] ";
    text += message;
    return text;
}

} // namespace

void FelsorLogger::Log(std::string_view message, const Engine::Object* context) {
    Engine::Debug::Log(KitMessage(message), context);
}

// With two strings the first is taken as the module, not as part of the message.
void FelsorLogger::Log(std::string_view module, std::string_view message, const Engine::Object* context) {
    Engine::Debug::Log(ModuleMessage(module, message), context);
}

void FelsorLogger::LogWarning(std::string_view message, const Engine::Object* context) {
    Engine::Debug::LogWarning(KitMessage(message), context);
}

void FelsorLogger::LogWarning(std::string_view module, std::string_view message,
                              const Engine::Object* context) {
    Engine::Debug::LogWarning(ModuleMessage(module, message), context);
}

void FelsorLogger::LogError(std::string_view message, const Engine::Object* context) {
    Engine::Debug::LogError(KitMessage(message), context);
}

void FelsorLogger::LogError(std::string_view module, std::string_view message,
                            const Engine::Object* context) {
    Engine::Debug::LogError(ModuleMessage(module, message), context);
}

// The context object is still passed along, though no text is added.
void FelsorLogger::LogException(const std::exception& exception, const Engine::Object* context) {
    Engine::Debug::LogException(exception, context);
}

// The name is moved into the logger, which owns it, so the caller's string need not stay alive.
ModuleLogger FelsorLogger::ForModule(std::string moduleName) {
    return ModuleLogger(std::move(moduleName));
}

// Drops the message before any formatting, though a string the caller builds for it is still
// built. FelsorLogger::Log with a module name does write.
void ModuleLogger::Log(std::string_view, const Engine::Object*) const {}

void ModuleLogger::LogWarning(std::string_view message, const Engine::Object* context) const {
    // Passing the stored name first selects the overload that stamps the module.
    FelsorLogger::LogWarning(moduleName, message, context);
}

void ModuleLogger::LogError(std::string_view message, const Engine::Object* context) const {
    FelsorLogger::LogError(moduleName, message, context);
}

void ModuleLogger::LogException(const std::exception& exception, const Engine::Object* context) const {
    // The module name does not appear in the log here, because the exception is forwarded as it
    // is.
    FelsorLogger::LogException(exception, context);
}

} // namespace FelsorSDK::Utils
