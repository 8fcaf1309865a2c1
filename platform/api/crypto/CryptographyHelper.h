#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TessorinSDK {

// The pass phrases of the helper. Values enciphered under `key` (the API service's credential
// fields) read only under the same phrase, so changing it means enciphering them again.
struct CryptographySettings {
    std::string passDefault; // Encrypt, Decrypt and the one-argument EncryptString/DecryptString
    std::string key;         // UselessEncode and UselessDecode
};

// Text ciphers and encodings: AES-256-CBC with PKCS#7, the key the SHA-256 of the pass phrase,
// a zero IV (so deterministic), Base64 out; a "/"-free Base64 variant; MD5 in hex; and the
// list encoding of the credential fields. Failures are thrown to the caller: std::invalid_argument
// for malformed input, std::runtime_error when decryption fails.
class CryptographyHelper {
public:
    CryptographyHelper() = delete;

    // The built-in defaults of the settings.
    static constexpr std::string_view PASS_DEFAULT = "Vq3#mT8!xLr5$Kz9&Wp2*Hd7@Nf4^Bs6%";
    static constexpr std::string_view KEY = "Rk7!pX2#wQ9m";

    static const CryptographySettings& Settings();
    static void SetSettings(CryptographySettings settings);

    static std::string Encrypt(const std::string& plainText);
    static std::string EncryptString(const std::string& plainText);
    static std::string Decrypt(const std::string& cipherText);
    static std::string DecryptString(const std::string& cipherText);
    static std::string EncryptString(const std::string& plainText, const std::string& password);
    static std::string DecryptString(const std::string& cipherText, const std::string& password);

    // Standard Base64 of the UTF-8 bytes with every "/" written as "-".
    static std::string ToBase64(const std::string& str);
    // Reads both that form and standard Base64.
    static std::string FromBase64(const std::string& s);

    // MD5 of the ASCII form (each character outside ASCII hashed as "?"), 32 upper-case hex digits.
    static std::string CalculateMD5Hash(const std::string& input);
    static std::string StringComposer(const std::vector<uint8_t>& bytes);

    // The bytes' decimal values joined by ";", through ToBase64, enciphered under the key.
    static std::string UselessEncode(const std::string& s);
    static std::string UselessDecode(const std::string& s);

    // Pass phrases that have a cipher object (one per distinct phrase, never removed).
    static size_t EncryptorCount();

private:
    struct Encryptor;
    static void _AddEncryptor(const std::string& password);
    static Encryptor _GetEncryptor(const std::string& password);
};

} // namespace TessorinSDK
