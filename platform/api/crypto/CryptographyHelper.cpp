#include "api/crypto/CryptographyHelper.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <openssl/evp.h>

#include "Engine/Application.h"
#include "Engine/Base64.h"

namespace TessorinSDK {

struct CryptographyHelper::Encryptor {
    std::array<unsigned char, 32> key{};
};

namespace {

struct HelperState {
    std::mutex mutex;
    // The cipher objects: the AES key of each pass phrase used so far.
    std::map<std::string, std::array<unsigned char, 32>> encryptors;
    CryptographySettings settings{std::string(CryptographyHelper::PASS_DEFAULT),
                                  std::string(CryptographyHelper::KEY)};
};

HelperState& State() {
    static HelperState state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard lock(state.mutex);
                                        state.encryptors.clear();
                                        state.settings = {std::string(CryptographyHelper::PASS_DEFAULT),
                                                          std::string(CryptographyHelper::KEY)};
                                    }),
                                    true);
    (void)registered;
    return state;
}

std::string Base64Encode(std::string_view bytes) {
    return Engine::Base64::Encode(bytes);
}

std::string Base64Decode(std::string_view text) {
    auto bytes = Engine::Base64::Decode(text);
    if (!bytes) throw std::invalid_argument("The input is not a valid Base64 text");
    return *bytes;
}

// UTF-8 text of arbitrary bytes: each ill-formed sequence becomes U+FFFD.
std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::string replacement = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            length = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) low = 0xA0;
            if (b0 == 0xED) high = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) low = 0x90;
            if (b0 == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            out += replacement;
            ++i;
            continue;
        }
        // The longest valid prefix is replaced as one unit.
        size_t taken = 1;
        bool complete = true;
        for (int k = 1; k < length; ++k) {
            if (i + taken >= bytes.size()) {
                complete = false;
                break;
            }
            const auto b = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (b < lo || b > hi) {
                complete = false;
                break;
            }
            ++taken;
        }
        if (complete)
            out.append(bytes.substr(i, taken));
        else
            out += replacement;
        i += taken;
    }
    return out;
}

// Code points of UTF-8 text; an ill-formed byte counts as one non-ASCII character.
std::string ToAscii(std::string_view text) {
    std::string valid = DecodeUtf8(text);
    std::string out;
    for (size_t i = 0; i < valid.size();) {
        const auto b = static_cast<unsigned char>(valid[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        out += '?';
        i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    }
    return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string RunCipher(const std::array<unsigned char, 32>& key, std::string_view input, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("The cipher could not be set up");
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), buffer, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        throw std::runtime_error(encrypt ? "Encryption failed" : "Decryption failed");
    if (EVP_CipherFinal_ex(context.get(), buffer + written, &finalWritten) != 1)
        throw std::runtime_error(encrypt ? "Encryption failed"
                                         : "Decryption failed: the padding is invalid (wrong pass phrase or "
                                           "damaged data)");
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

std::string Digest(const EVP_MD* type, std::string_view input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, type, nullptr) != 1)
        throw std::runtime_error("The digest could not be computed");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

const CryptographySettings& CryptographyHelper::Settings() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

void CryptographyHelper::SetSettings(CryptographySettings settings) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
}

std::string CryptographyHelper::Encrypt(const std::string& plainText) {
    return EncryptString(plainText);
}
std::string CryptographyHelper::Decrypt(const std::string& cipherText) {
    return DecryptString(cipherText);
}

std::string CryptographyHelper::EncryptString(const std::string& plainText) {
    return EncryptString(plainText, Settings().passDefault);
}

std::string CryptographyHelper::DecryptString(const std::string& cipherText) {
    return DecryptString(cipherText, Settings().passDefault);
}

void CryptographyHelper::_AddEncryptor(const std::string& password) {
    std::array<unsigned char, 32> key{};
    const std::string digest = Digest(EVP_sha256(), password);
    std::copy(digest.begin(), digest.end(), key.begin());
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.encryptors.emplace(password, key);
}

CryptographyHelper::Encryptor CryptographyHelper::_GetEncryptor(const std::string& password) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (auto it = state.encryptors.find(password); it != state.encryptors.end())
            return Encryptor{it->second};
    }
    _AddEncryptor(password);
    std::lock_guard lock(state.mutex);
    return Encryptor{state.encryptors.at(password)};
}

size_t CryptographyHelper::EncryptorCount() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.encryptors.size();
}

std::string CryptographyHelper::EncryptString(const std::string& plainText, const std::string& password) {
    return Base64Encode(RunCipher(_GetEncryptor(password).key, plainText, true));
}

std::string CryptographyHelper::DecryptString(const std::string& cipherText, const std::string& password) {
    const std::string bytes = Base64Decode(cipherText);
    return DecodeUtf8(RunCipher(_GetEncryptor(password).key, bytes, false));
}

std::string CryptographyHelper::ToBase64(const std::string& str) {
    std::string text = Base64Encode(str);
    for (char& c : text)
        if (c == '/') c = '-';
    return text;
}

std::string CryptographyHelper::FromBase64(const std::string& s) {
    std::string text = s;
    for (char& c : text)
        if (c == '-') c = '/';
    return DecodeUtf8(Base64Decode(text));
}

std::string CryptographyHelper::CalculateMD5Hash(const std::string& input) {
    const std::string digest = Digest(EVP_md5(), ToAscii(input));
    return StringComposer(std::vector<uint8_t>(digest.begin(), digest.end()));
}

std::string CryptographyHelper::StringComposer(const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

std::string CryptographyHelper::UselessEncode(const std::string& s) {
    std::string list;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0) list += ';';
        list += std::to_string(static_cast<unsigned char>(s[i]));
    }
    return EncryptString(ToBase64(list), Settings().key);
}

std::string CryptographyHelper::UselessDecode(const std::string& s) {
    const std::string list = FromBase64(DecryptString(s, Settings().key));
    std::string bytes;
    size_t start = 0;
    while (true) {
        const size_t end = list.find(';', start);
        const std::string_view piece =
            std::string_view(list).substr(start, end == std::string::npos ? end : end - start);
        bool digits = !piece.empty();
        unsigned value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9' || value > 255) {
                digits = false;
                break;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (!digits || value > 255)
            throw std::invalid_argument("The encoded list holds a piece that is not a byte value");
        bytes += static_cast<char>(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return DecodeUtf8(bytes);
}

} // namespace TessorinSDK
