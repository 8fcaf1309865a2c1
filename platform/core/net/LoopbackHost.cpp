/*
 * Strips brackets and port, then compares the name or parses it as an address literal; no name
 * lookup is made.
 */
#include "core/net/LoopbackHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace TessorinSDK {

bool IsLoopbackHost(const std::string& host) {
    std::string name = host;
    if (!name.empty() && name.front() == '[')
        name = name.substr(1, name.find(']') - 1);
    else
        name = name.substr(0, name.find(':'));
    if (name == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace TessorinSDK
