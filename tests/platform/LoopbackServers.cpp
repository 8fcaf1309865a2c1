#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace LoopbackTesting {

namespace {

// The port in the address stays 0, so the system picks a free one and getsockname reads it back.
// This lets test programs run side by side without agreeing on ports.
int LoopbackListener(int backlog, uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A connect that does not wait; -1 when it failed outright.
int StartConnect(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS is the normal result on a non-blocking socket: the handshake is under way, and
    // poll tells later whether it finished.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Owns the descriptor and closes it on destruction.
class PlainConnection : public Connection {
public:
    explicit PlainConnection(int fd) : _fd(fd) {}
    ~PlainConnection() override { ::close(_fd); }
    bool Write(std::string_view bytes) override {
        // A short send counts as failure. MSG_NOSIGNAL turns a vanished peer into an error return
        // instead of a SIGPIPE.
        return ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Closes only the sending half: the peer sees the end of the stream, while its own data can
    // still be read.
    void Shutdown() override { ::shutdown(_fd, SHUT_WR); }

protected:
    long Read(char* buffer, size_t size) override { return ::recv(_fd, buffer, size, 0); }

private:
    int _fd;
};

class TlsConnection : public Connection {
public:
    TlsConnection(int fd, SSL* ssl) : _fd(fd), _ssl(ssl) {}
    ~TlsConnection() override {
        // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close
        // it and both steps are needed.
        SSL_free(_ssl);
        ::close(_fd);
    }
    bool Write(std::string_view bytes) override {
        return SSL_write(_ssl, bytes.data(), static_cast<int>(bytes.size())) ==
               static_cast<int>(bytes.size());
    }
    // Ends the TCP stream directly, without a TLS close_notify first.
    void Shutdown() override { ::shutdown(_fd, SHUT_WR); }

protected:
    long Read(char* buffer, size_t size) override { return SSL_read(_ssl, buffer, static_cast<int>(size)); }

private:
    int _fd;
    SSL* _ssl;
};

// Copies the bytes out, because the BIO owns its buffer; call it before BIO_free.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(length));
}

void AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject, as fits a self-signed one.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) throw std::runtime_error("bad certificate extension " + value);
    // Position -1 appends. The certificate stores its own copy, so the extension made here is
    // freed afterwards.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

// ---------------------------------------------------------------- full backlog

FullBacklogListener::FullBacklogListener() {
    // Nothing ever accepts from this listener, so the connections opened below stay in its queue
    // and use it up.
    _listener = LoopbackListener(0, _port);
    for (int i = 0; i < 4; ++i)
        if (int fd = StartConnect(_port); fd >= 0) _fillers.push_back(fd);
    // A probe that is still not connected after a while shows the queue is full.
    int probe = StartConnect(_port);
    if (probe >= 0) {
        pollfd watch{probe, POLLOUT, 0};
        // poll returning 0 means 300 ms passed with neither a connection nor an error; any other
        // result leaves the queue reported as not full.
        _full = ::poll(&watch, 1, 300) == 0;
        _fillers.push_back(probe);
    }
}

FullBacklogListener::~FullBacklogListener() {
    for (int fd : _fillers)
        ::close(fd);
    ::close(_listener);
}

// ---------------------------------------------------------------- certificates

Certificate MakeSelfSigned(const std::string& ip, const std::string& dnsName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (key == nullptr || certificate == nullptr) throw std::runtime_error("cannot make a key");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit, so that 0xFF becomes 0x7F, spares the encoded number an extra leading
    // zero byte.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // Valid from an hour ago, which tolerates small clock differences, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("loopback test server"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    // Marked as a CA so that a client can load this same certificate as its trust root.
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_subject_alt_name, ip.empty() ? "DNS:" + dnsName : "IP:" + ip);
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign");

    Certificate result;
    BIO* certificateBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificateBio, certificate);
    result.certificatePem = BioText(certificateBio);
    BIO_free(certificateBio);
    BIO* keyBio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and loads again without a passphrase.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    result.keyPem = BioText(keyBio);
    BIO_free(keyBio);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return result;
}

// ---------------------------------------------------------------- connections

std::string Connection::ReadHead() {
    std::string head;
    char buffer[1024];
    // Searches all the text so far, so a blank line split between two reads is still found. The
    // result may include the start of a body, or be cut short if the peer closes or the read times
    // out.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const long n = Read(buffer, sizeof buffer);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    return head;
}

struct LoopbackServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() { SSL_CTX_free(context); }
};

// A null certificate selects plain HTTP. The certificate is read only during construction and need
// not outlive it.
LoopbackServer::LoopbackServer(Serve serve, const Certificate* certificate) : _serve(std::move(serve)) {
    // TLS writes to a peer that hung up would otherwise end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    if (certificate) {
        _tls = std::make_unique<Tls>();
        _tls->context = SSL_CTX_new(TLS_server_method());
        BIO* certificateBio = BIO_new_mem_buf(certificate->certificatePem.data(),
                                              static_cast<int>(certificate->certificatePem.size()));
        X509* x509 = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
        BIO_free(certificateBio);
        BIO* keyBio =
            BIO_new_mem_buf(certificate->keyPem.data(), static_cast<int>(certificate->keyPem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        BIO_free(keyBio);
        // The context takes its own references, so both objects are freed below whether or not
        // loading worked.
        const bool loaded = x509 && key && SSL_CTX_use_certificate(_tls->context, x509) == 1 &&
                            SSL_CTX_use_PrivateKey(_tls->context, key) == 1;
        X509_free(x509);
        EVP_PKEY_free(key);
        if (!loaded) throw std::runtime_error("cannot load the test certificate");
    }
    // Opened only after the certificate has loaded, so a throw above leaves no socket behind.
    // Clients can connect from here on and wait in the queue.
    _listener = LoopbackListener(16, _port);
    // Started last, since Run uses the callback, the TLS context and the listener at once.
    _thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    _stop = true;
    // Joining first means nobody can still add to the held connections, so they are cleared
    // without the lock.
    _thread.join();
    _held.clear();
    ::close(_listener);
}

std::string LoopbackServer::BaseUrl() const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port);
}

// Serves one connection at a time; while the callback runs, later clients wait in the listener's
// queue.
void LoopbackServer::Run() {
    while (!_stop) {
        pollfd watch{_listener, POLLIN, 0};
        // The 20 ms limit lets the loop notice a stop request when no client comes.
        if (::poll(&watch, 1, 20) <= 0) continue;
        int fd = ::accept(_listener, nullptr, nullptr);
        if (fd < 0) continue;
        // Bounds every read and write, so a peer that went away never holds this thread.
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::shared_ptr<Connection> connection;
        if (_tls) {
            SSL* ssl = SSL_new(_tls->context);
            SSL_set_fd(ssl, fd);
            // Wrapped before the handshake, so that a failed one releases the session and the
            // descriptor through the destructor.
            connection = std::make_shared<TlsConnection>(fd, ssl);
            if (SSL_accept(ssl) != 1) {
                // OpenSSL keeps errors per thread, and leftovers could confuse the result of a
                // later connection's calls.
                ERR_clear_error();
                continue;
            }
        } else {
            connection = std::make_shared<PlainConnection>(fd);
        }
        _serve(*connection);
        std::lock_guard lock(_mutex);
        // Holding on to the connection keeps the socket open after the callback returns, so the
        // peer sees an end only if the callback called Shutdown or the server goes away.
        _held.push_back(std::move(connection));
    }
}

// ---------------------------------------------------------------- files

TempFile::TempFile(std::string_view contents) {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs and the counter separates files within one:
    // process 812 starts with transport-test-812-0.pem.
    _path = std::filesystem::temp_directory_path() /
            ("transport-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the constructor returns.
    std::ofstream(_path, std::ios::binary) << contents;
}

TempFile::~TempFile() {
    // The error_code overload does not throw on a failed removal, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

} // namespace LoopbackTesting
