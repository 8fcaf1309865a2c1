#pragma once

#include <functional>
#include <memory>
#include <string>

namespace TessorinSDK {

// A websocket client on a worker thread of its own: ws:// or wss:// (certificate and host name
// verified). Its handlers run on that worker thread; nothing here waits on the caller's thread.
class WebSocket {
public:
    enum class ReadyState { Connecting, Open, Closing, Closed };

    struct Handlers {
        std::function<void()> onOpen;
        // The whole message; `binary` tells a binary frame from a text frame.
        std::function<void(std::string data, bool binary)> onMessage;
        std::function<void(std::string message)> onError;
        // Raised once per socket. `clean`: a close frame was exchanged; `code`: the close code the
        // peer sent in it (0 without one).
        std::function<void(bool clean, int code)> onClose;
    };

    struct Options {
        // A PEM file of the certificate authorities trusted in place of the system's; empty: the system's.
        std::string caCertificatesFile;
        // A longer incoming message ends the connection rather than filling memory.
        size_t maxMessageBytes = 1u << 20;
    };

    // `url`: "ws://host[:port]/path?query" or "wss://...". Nothing happens before Connect.
    WebSocket(std::string url, Options options, Handlers handlers);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting without waiting; only the first call counts.
    void Connect();
    // Starts a clean close when open; a connect in progress is abandoned (reported as an unclean close).
    void Close();
    // Starts sending a text frame when open; a failure goes to onError.
    void Send(std::string text);
    ReadyState State() const;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

} // namespace TessorinSDK
