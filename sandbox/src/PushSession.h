#pragma once

// The hand-over of an accepted upgrade request from the HTTP session to the push channel.

#include <string>

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "Sandbox/PushChannel.h"

namespace Sandbox {

// Completes the websocket handshake on `stream` and serves the user's frames until either side closes.
void StartPushSession(boost::beast::tcp_stream stream,
                      boost::beast::http::request<boost::beast::http::string_body> request,
                      std::string userId, PushChannel& push);

} // namespace Sandbox
