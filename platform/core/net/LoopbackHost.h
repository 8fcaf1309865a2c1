#pragma once

#include <string>

namespace TessorinSDK {

// Whether "host", "host:port" or "[v6]:port" names this machine: "localhost", 127.0.0.0/8 or ::1.
// Plain (unencrypted) connections are allowed only to such hosts.
bool IsLoopbackHost(const std::string& host);

} // namespace TessorinSDK
