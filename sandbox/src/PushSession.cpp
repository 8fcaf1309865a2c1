// The sandbox's websocket side: Boost.Beast's websocket stream is seen here only.
#include "PushSession.h"

#include <deque>
#include <memory>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace Sandbox {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

class PushSession : public PushChannel::Connection, public std::enable_shared_from_this<PushSession> {
public:
    PushSession(beast::tcp_stream stream, std::string userId, PushChannel& push)
        : _ws(std::move(stream)), _userId(std::move(userId)), _push(push) {}
    ~PushSession() override { _push.Detach(_userId, this); }

    void Run(beast::http::request<beast::http::string_body> request) {
        beast::get_lowest_layer(_ws).expires_never();
        _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        _ws.binary(true);
        _ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->_open = true;
            self->_push.Attach(self->_userId, self);
            self->Read();
        });
    }

    void Send(std::string frame) override {
        net::post(_ws.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            self->_outbox.push_back(std::move(frame));
            self->Write();
        });
    }

    void Disconnect(bool clean) override {
        net::post(_ws.get_executor(), [self = shared_from_this(), clean] {
            if (!self->_open) return;
            self->_open = false;
            self->_push.Detach(self->_userId, self.get());
            if (clean) {
                self->_ws.async_close(websocket::close_code::normal, [self](beast::error_code) {});
                return;
            }
            // Linger 0 makes close send a reset instead of a normal end.
            beast::error_code ignored;
            auto& socket = beast::get_lowest_layer(self->_ws).socket();
            socket.set_option(net::socket_base::linger(true, 0), ignored);
            socket.close(ignored);
        });
    }

private:
    void Read() {
        _ws.async_read(_discard, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->_open = false;
                return;
            }
            // The client sends nothing the channel reads.
            self->_discard.consume(self->_discard.size());
            self->Read();
        });
    }

    void Write() {
        if (_writing || _outbox.empty() || !_open) return;
        _writing = true;
        _ws.async_write(net::buffer(_outbox.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                            self->_writing = false;
                            if (!ec) self->_push.Wrote(self->_userId, self->_outbox.front());
                            self->_outbox.pop_front();
                            if (!ec) self->Write();
                        });
    }

    websocket::stream<beast::tcp_stream> _ws;
    const std::string _userId;
    PushChannel& _push;
    beast::flat_buffer _discard;
    std::deque<std::string> _outbox;
    bool _open = false;
    bool _writing = false;
};

} // namespace

void StartPushSession(beast::tcp_stream stream, beast::http::request<beast::http::string_body> request,
                      std::string userId, PushChannel& push) {
    auto session = std::make_shared<PushSession>(std::move(stream), std::move(userId), push);
    session->Run(std::move(request));
}

} // namespace Sandbox
