#pragma once

// Peers on 127.0.0.1 that misbehave below HTTP: a listener that never answers a connect, a
// server that goes quiet after taking a request, a TLS server with a certificate made for the
// test. Each connection's socket stays open until the server is destroyed.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace LoopbackTesting {

// Listens with a backlog of 0 and never accepts; a few connects made at once fill its queue, so
// the kernel drops the SYN of every later connect and that connect waits for an answer.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    uint16_t Port() const { return _port; }
    // Whether a probe connect now goes unanswered, i.e. the queue is full.
    bool Full() const { return _full; }

private:
    int _listener = -1;
    uint16_t _port = 0;
    bool _full = false;
    std::vector<int> _fillers;
};

// A self-signed certificate and its key, in PEM.
struct Certificate {
    std::string certificatePem;
    std::string keyPem;
};

// Valid for a day, for `ip` (an IP address SAN) or, when empty, for `dnsName`.
Certificate MakeSelfSigned(const std::string& ip, const std::string& dnsName = "");

// One side of an accepted connection, plain or TLS.
class Connection {
public:
    virtual ~Connection() = default;
    // The request head up to and including the blank line; what arrived when the peer stops first.
    std::string ReadHead();
    virtual bool Write(std::string_view bytes) = 0;
    // Ends the sending side now (the peer reads the end of the stream) and keeps reading; the socket
    // itself is kept until the server goes.
    virtual void Shutdown() = 0;

protected:
    virtual long Read(char* buffer, size_t size) = 0;
};

// Serves each connection in turn on its own thread with `serve`; with a certificate, after a
// TLS handshake (a refused handshake never reaches `serve`).
class LoopbackServer {
public:
    using Serve = std::function<void(Connection&)>;

    explicit LoopbackServer(Serve serve, const Certificate* certificate = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return _port; }
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>"
    std::string BaseUrl() const;

private:
    struct Tls;
    void Run();

    Serve _serve;
    std::unique_ptr<Tls> _tls;
    int _listener = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<std::shared_ptr<Connection>> _held;
    std::thread _thread;
};

// A file removed when this goes away.
class TempFile {
public:
    explicit TempFile(std::string_view contents);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

} // namespace LoopbackTesting
