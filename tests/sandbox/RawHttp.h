#pragma once

// A blocking HTTP/1.1 client on plain sockets: sends exactly the bytes given (raw targets,
// odd headers), ends its side, and reads until the sandbox closes the connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Sandbox/SandboxServer.h"

namespace RawHttp {

struct Reply {
    bool connected = false;
    bool answered = false; // false when the connection ended without a status line
    bool sentAll = false;  // every byte went out: the sandbox did not cut the request off
    bool closed = false;   // the sandbox ended the connection in order (not a reset or time-out)
    int status = 0;
    std::string head;
    std::string body;
};

inline Reply Exchange(uint16_t port, const std::string& bytes) {
    Reply reply;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return reply;
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    reply.connected = true;
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    reply.sentAll = sent == bytes.size();
    ::shutdown(fd, SHUT_WR);
    std::string received;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        reply.closed = n == 0;
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    const auto end = received.find("\r\n\r\n");
    if (received.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
    reply.answered = true;
    reply.status = std::stoi(received.substr(9, 3));
    reply.head = received.substr(0, end);
    reply.body = received.substr(end + 4);
    return reply;
}

// One request; `authorization` is the whole header value when given.
inline Reply Send(uint16_t port, const std::string& method, const std::string& target,
                  const std::string& body = "", std::optional<std::string> authorization = std::nullopt,
                  const std::vector<std::string>& extraHeaders = {}) {
    std::string bytes = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (authorization) bytes += "Authorization: " + *authorization + "\r\n";
    for (const auto& header : extraHeaders)
        bytes += header + "\r\n";
    if (!body.empty() || method == "POST") {
        bytes += "Content-Type: application/json\r\n";
        bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    bytes += "\r\n" + body;
    return Exchange(port, bytes);
}

inline std::string Basic(const std::string& userColonPassword) {
    return "Basic " + Sandbox::SandboxServer::Base64(userColonPassword);
}

} // namespace RawHttp
