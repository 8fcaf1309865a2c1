/*
 * Pins the exact output of the encryption, Base64 and MD5 helpers, along with the exceptions they
 * throw. Encrypt is EncryptString under the default phrase. UselessEncode writes the bytes as
 * decimal numbers joined by semicolons, passes that through ToBase64 and enciphers it under the
 * second phrase; UselessDecode takes the same steps backwards. The phrases and the cipher cache
 * are static state, which is why the fixture makes a new Application for each test.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "api/crypto/CryptographyHelper.h"

namespace {

using TessorinSDK::CryptographyHelper;

class CryptographyHelperTest : public ::testing::Test {
protected:
    // A new Application resets the helper's cache and settings.
    Engine::Application app;
};

// Worked out independently (openssl enc -aes-256-cbc, key = SHA-256 of the phrase, zero IV), so
// enciphered values made before keep reading.
TEST_F(CryptographyHelperTest, KnownAnswersUnderTheDefaultPhrases) {
    EXPECT_EQ(CryptographyHelper::Encrypt(""), "JR7Wpc3MHsxANkB588T9Rw==");
    EXPECT_EQ(CryptographyHelper::EncryptString("hello world"), "Cm1AbSHDpJlnHLaX30rZuA==");
    // The nine bytes become "117;115;101;114;58;112;97;115;115", 33 characters. Base64 makes that
    // 44, padding fills it to 48 bytes, and the final Base64 gives 64 characters.
    EXPECT_EQ(CryptographyHelper::UselessEncode("user:pass"),
              "BPK1UhNb0tdm0th/k1Ko5sv/sHDFaw314GDqHzLKVVx627pyt1rZkHqQIfFWvA9X");
    EXPECT_EQ(
        CryptographyHelper::UselessDecode("BPK1UhNb0tdm0th/k1Ko5sv/sHDFaw314GDqHzLKVVx627pyt1rZkHqQIfFWvA9X"),
        "user:pass");
}

TEST_F(CryptographyHelperTest, RoundTrips) {
    // The 16-byte text fills a cipher block exactly, and the last one passes its length of 10
    // because a plain literal would stop at the nul.
    const std::string texts[] = {"",
                                 "a",
                                 "sixteen bytes!!!",
                                 "line\nbreak\ttab \"quotes\" ;;; ==",
                                 "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 unicode",
                                 std::string(1000, 'x'),
                                 std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        EXPECT_EQ(CryptographyHelper::Decrypt(CryptographyHelper::Encrypt(text)), text);
        EXPECT_EQ(CryptographyHelper::DecryptString(CryptographyHelper::EncryptString(text, "other phrase"),
                                                    "other phrase"),
                  text);
        EXPECT_EQ(CryptographyHelper::FromBase64(CryptographyHelper::ToBase64(text)), text);
        // The empty text is left out: its encoded form does not decode but throws, as
        // MalformedInputFails checks.
        if (!text.empty()) {
            EXPECT_EQ(CryptographyHelper::UselessDecode(CryptographyHelper::UselessEncode(text)), text);
        }
    }
}

TEST_F(CryptographyHelperTest, OutputLengthFollowsThePadding) {
    // Padding always adds at least one byte. 15 bytes fit one block of 16, which is 24 Base64
    // characters; 16 bytes need a second block, so 32 bytes and 44 characters; 32 bytes become 48
    // and give 64.
    const std::pair<size_t, size_t> cases[] = {{0, 24}, {1, 24}, {15, 24}, {16, 44}, {17, 44}, {32, 64}};
    for (auto [input, base64Length] : cases) {
        const std::string out = CryptographyHelper::Encrypt(std::string(input, 'q'));
        EXPECT_EQ(out.size(), base64Length) << input;
    }
    // One block is 16 bytes, five groups of three and one byte over, hence two padding signs.
    EXPECT_EQ(CryptographyHelper::Encrypt("").substr(22), "==");
}

TEST_F(CryptographyHelperTest, DeterministicWithOneCipherObjectPerPhrase) {
    // Zero holds only because the fixture's new Application emptied the cache. From here the count
    // rises once per new phrase and not per call.
    EXPECT_EQ(CryptographyHelper::EncryptorCount(), 0u);
    const auto first = CryptographyHelper::EncryptString("same", "p1");
    EXPECT_EQ(CryptographyHelper::EncryptorCount(), 1u);
    EXPECT_EQ(CryptographyHelper::EncryptString("same", "p1"), first);
    EXPECT_EQ(CryptographyHelper::EncryptorCount(), 1u);
    EXPECT_NE(CryptographyHelper::EncryptString("same", "p2"), first);
    EXPECT_EQ(CryptographyHelper::EncryptorCount(), 2u);
}

TEST_F(CryptographyHelperTest, WrongPhraseNeverGivesTheText) {
    for (const std::string text : {"secret", "another secret value", "x"}) {
        const auto cipher = CryptographyHelper::EncryptString(text, "right");
        // Both outcomes are accepted. A wrong key mostly breaks the padding and throws, but about
        // once in 256 keys the last byte happens to look like valid padding and garbage comes
        // back.
        try {
            EXPECT_NE(CryptographyHelper::DecryptString(cipher, "wrong"), text);
        } catch (const std::runtime_error&) {
        }
    }
}

TEST_F(CryptographyHelperTest, MalformedInputFails) {
    EXPECT_THROW(CryptographyHelper::Decrypt("not base64!"), std::invalid_argument);
    // Only letters of the alphabet, but the length is not a multiple of four.
    EXPECT_THROW(CryptographyHelper::Decrypt("abc"), std::invalid_argument);
    // Valid Base64, but not a whole number of cipher blocks.
    EXPECT_THROW(CryptographyHelper::Decrypt("AAAA"), std::runtime_error);
    EXPECT_THROW(CryptographyHelper::FromBase64("@@@@"), std::invalid_argument);
    // The list then holds one empty piece.
    EXPECT_THROW(CryptographyHelper::UselessDecode(CryptographyHelper::UselessEncode("")),
                 std::invalid_argument);
    // No bytes give an empty list, whose Base64 is empty too, so this equals enciphering the empty
    // text under the same phrase.
    EXPECT_EQ(CryptographyHelper::UselessEncode(""),
              CryptographyHelper::EncryptString("", std::string(CryptographyHelper::KEY)));
    // A piece that is not a byte value.
    const std::string key(CryptographyHelper::KEY);
    // In turn: one above the largest byte, a negative number, an empty piece between two good
    // ones, and a digit followed by a letter.
    for (const char* list : {"65;256", "65;-1", "65;;66", "6x"})
        EXPECT_THROW(CryptographyHelper::UselessDecode(
                         CryptographyHelper::EncryptString(CryptographyHelper::ToBase64(list), key)),
                     std::invalid_argument)
            << list;
}

TEST_F(CryptographyHelperTest, UrlFriendlierBase64) {
    // "???" is 0x3F 0x3F 0x3F: standard Base64 "Pz8/".
    EXPECT_EQ(CryptographyHelper::ToBase64("???"), "Pz8-");
    // Decoding takes both spellings, so values in standard Base64 can still be read.
    EXPECT_EQ(CryptographyHelper::FromBase64("Pz8-"), "???");
    EXPECT_EQ(CryptographyHelper::FromBase64("Pz8/"), "???");
    // "+" and "=" stay: 0xFB 0xEF is "++8=".
    EXPECT_EQ(CryptographyHelper::ToBase64("\xFB\xEF"), "++8=");
}

TEST_F(CryptographyHelperTest, UselessDecodeReplacesBytesThatAreNotUtf8) {
    const std::string key(CryptographyHelper::KEY);
    const auto value = CryptographyHelper::EncryptString(CryptographyHelper::ToBase64("65;255;66"), key);
    // 65 and 66 are "A" and "B"; 255 cannot occur in UTF-8 and turns into U+FFFD, the bytes EF BF
    // BD. The literal is split because a "B" straight after \xBD would be read as another hex
    // digit.
    EXPECT_EQ(CryptographyHelper::UselessDecode(value), "A\xEF\xBF\xBD"
                                                        "B");
}

TEST_F(CryptographyHelperTest, Md5InUpperCaseHexOfTheAsciiForm) {
    EXPECT_EQ(CryptographyHelper::CalculateMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(CryptographyHelper::CalculateMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Each character outside ASCII is hashed as "?".
    EXPECT_EQ(CryptographyHelper::CalculateMD5Hash("\xC3\xA9t\xF0\x9F\x98\x80"),
              CryptographyHelper::CalculateMD5Hash("?t?"));
    // Each byte takes two digits, so the leading zero of 0x0F is kept.
    EXPECT_EQ(CryptographyHelper::StringComposer({0x00, 0x0F, 0xA0, 0xFF}), "000FA0FF");
}

TEST_F(CryptographyHelperTest, PassPhrasesAreSettings) {
    EXPECT_EQ(CryptographyHelper::Settings().passDefault, CryptographyHelper::PASS_DEFAULT);
    EXPECT_EQ(CryptographyHelper::Settings().key, CryptographyHelper::KEY);
    // Taken before the switch, to show that the second setting changes what UselessEncode gives
    // for the same text.
    const auto underDefault = CryptographyHelper::UselessEncode("AB");
    // The first value replaces the phrase of Encrypt, the second that of UselessEncode and
    // UselessDecode. The change is static and lasts until a new Application resets it.
    CryptographyHelper::SetSettings({"another default", "another key"});
    EXPECT_EQ(CryptographyHelper::Encrypt("t"), CryptographyHelper::EncryptString("t", "another default"));
    EXPECT_NE(CryptographyHelper::UselessEncode("AB"), underDefault);
    EXPECT_EQ(CryptographyHelper::UselessDecode(CryptographyHelper::UselessEncode("AB")), "AB");
}

} // namespace
