#pragma once

#include <functional>
#include <string>

namespace TessorinApi {

// Turns the query text built so far into its signature (score reports).
using SignatureDelegate = std::function<std::string(const std::string& query)>;

// A signature being made off the main thread. `ready` is polled on the main thread; once it
// holds, `take` (main thread) gives the signature or throws why there is none.
struct DeferredSignature {
    std::function<bool()> ready;
    std::function<std::string()> take;
};

// Starts signing the query text built so far; the request waits for it, frames going on meanwhile.
using DeferredSignatureDelegate = std::function<DeferredSignature(const std::string& query)>;

} // namespace TessorinApi
