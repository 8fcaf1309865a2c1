// Which hosts count as this machine, where plain connections are allowed.
#include <gtest/gtest.h>

#include "core/net/LoopbackHost.h"

namespace {

TEST(LoopbackHostTest, OnlyLocalhostAndLoopbackAddressesCount) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"localhost", true},           {"localhost:8080", true}, {"127.0.0.1", true},
        {"127.9.9.9:47800", true},     {"[::1]:47800", true},    {"[::1]", true},
        {"128.0.0.1", false},          {"10.0.0.1:80", false},   {"localhost.evil.com", false},
        {"127.0.0.1.evil.com", false}, {"[::2]:80", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TessorinSDK::IsLoopbackHost(c.host), c.loopback) << c.host;
}

} // namespace
