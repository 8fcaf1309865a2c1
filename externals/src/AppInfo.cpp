/*
 * Holds the app's version, identifier, company and product names as process-wide values that start
 * from fixed defaults. Every getter and setter locks the same mutex, and getters return copies, so
 * a caller never holds a reference that another thread could change.
 */
#include "Externals/AppInfo.h"

#include <mutex>

#include "Engine/Application.h"

namespace Externals {

namespace {

struct Info {
    std::mutex mutex;
    std::string version = AppInfo::kDefaultVersion;
    std::string identifier = AppInfo::kDefaultIdentifier;
    std::string companyName = AppInfo::kDefaultCompanyName;
    std::string productName = AppInfo::kDefaultProductName;
};

Info& State() {
    static Info info;
    // The fields are put back one by one because the struct's mutex makes it unassignable. A new
    // field therefore needs its default both in Info and here.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(info.mutex);
                                        info.version = AppInfo::kDefaultVersion;
                                        info.identifier = AppInfo::kDefaultIdentifier;
                                        info.companyName = AppInfo::kDefaultCompanyName;
                                        info.productName = AppInfo::kDefaultProductName;
                                    }),
                                    true);
    (void)registered;
    return info;
}

} // namespace

std::string AppInfo::Version() {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    // The copy is made before the guard unlocks. Two getters called in a row take the lock
    // separately, so a setter on another thread can come between them.
    return info.version;
}

std::string AppInfo::Identifier() {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    return info.identifier;
}

void AppInfo::SetVersion(std::string version) {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    // The argument was taken by value, so its text is moved in and the lock is held only briefly.
    info.version = std::move(version);
}

void AppInfo::SetIdentifier(std::string identifier) {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    info.identifier = std::move(identifier);
}

std::string AppInfo::CompanyName() {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    return info.companyName;
}

void AppInfo::SetCompanyName(std::string companyName) {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    info.companyName = std::move(companyName);
}

std::string AppInfo::ProductName() {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    return info.productName;
}

void AppInfo::SetProductName(std::string productName) {
    auto& info = State();
    std::lock_guard guard(info.mutex);
    info.productName = std::move(productName);
}

} // namespace Externals
