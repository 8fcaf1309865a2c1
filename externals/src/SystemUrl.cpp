#include "Externals/SystemUrl.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Externals {

namespace {

std::vector<std::string>& Urls() {
    static std::vector<std::string> urls;
    static const bool registered = (Engine::RegisterStaticReset([] { urls.clear(); }), true);
    (void)registered;
    return urls;
}

} // namespace

void SystemUrl::Open(const std::string& url) {
    Urls().push_back(url);
    // The query may carry the install's identifiers: the log gets the address only.
    Engine::Debug::Log("[SystemUrl] open " + url.substr(0, url.find('?')));
}

std::vector<std::string> SystemUrl::Opened() {
    return Urls();
}

void SystemUrl::Reset() {
    Urls().clear();
}

} // namespace Externals
