// The meta service's readers of platform input. An input's first byte picks one (its value modulo 2):
// 0 hands the rest to the push intake as one frame, twice (the second time it is a known id or
// dropped again); 1 decodes a money amount whose scale is the next four bytes (little-endian) and
// whose unscaled bytes are the rest, and checks the text's shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/ScriptableObject.h"
#include "meta/MetaService.h"
#include "tessorin/gameapi/common.pb.h"
#include "QuietApplication.h"

namespace {

void CheckAmountText(const std::string& text) {
    size_t i = text[0] == '-' ? 1 : 0;
    size_t dots = 0;
    if (i >= text.size()) std::abort();
    for (; i < text.size(); ++i) {
        if (text[i] == '.')
            ++dots;
        else if (text[i] < '0' || text[i] > '9')
            std::abort();
    }
    if (dots > 1 || text.back() == '.') std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QuietApplication();
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
        meta->HandleWebSocketBinaryMessage(rest);
        const size_t known = meta->KnownMessageCount();
        meta->HandleWebSocketBinaryMessage(rest);
        if (meta->KnownMessageCount() != known || known > 1) std::abort();
        return 0;
    }
    if (rest.size() < 4) return 0;
    tessorin::gameapi::DecimalValue value;
    value.set_scale(
        static_cast<int32_t>(static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                             static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24));
    value.set_value(rest.substr(4));
    if (auto text = TessorinSDK::MetaService::DecodeDecimalValue(&value)) CheckAmountText(*text);
    return 0;
}
