#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "api/transport/HttpTransport.h"

namespace TransportTesting {

// Polls the transport until the exchange ends; the bound only keeps a broken build from hanging.
inline TessorinApi::HttpExchange Await(TessorinApi::HttpRequest request) {
    using TessorinApi::HttpTransport;
    TessorinApi::HttpExchange exchange = HttpTransport::Current().Send(std::move(request));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!exchange.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        HttpTransport::Current().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return exchange;
}

inline TessorinApi::HttpExchange Get(const std::string& url) {
    TessorinApi::HttpRequest request;
    request.url = url;
    return Await(std::move(request));
}

} // namespace TransportTesting
