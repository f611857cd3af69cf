/*
 * Checks signature verification and its base64 decoding against libsodium, which makes the keys
 * and signatures here. A known vector ties the result to the published algorithm, and the other
 * tests change one input at a time and expect a refusal. Keys and signatures are passed as base64
 * text, while the signed content is passed as raw bytes.
 */
#include "platform/crypto/EdDSA.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <string>

namespace EdDSA = platform::EdDSA;
using platform::Bytes;
using platform::bytesOf;

namespace {

std::string base64(const Bytes& bytes)
{
    // The encoded length that libsodium reports includes a terminating NUL, so the string is one
    // character too long until the last step.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back(); // the terminating NUL
    return text;
}

// Two hex digits make one byte. The result of the conversion is not looked at, so the input must
// be valid hex of even length.
Bytes fromHex(std::string_view hex)
{
    Bytes bytes(hex.size() / 2);
    sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, nullptr, nullptr);
    return bytes;
}

// Makes a fresh random key pair on construction, so two signers stand for two unrelated keys.
struct Signer {
    Bytes publicKey = Bytes(crypto_sign_PUBLICKEYBYTES);
    Bytes secretKey = Bytes(crypto_sign_SECRETKEYBYTES);
    Signer()
    {
        // sodium_init returns 1 when the library was set up before, as happens from the second
        // signer on; a negative value alone means failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    std::string sign(const Bytes& bytes) const
    {
        Bytes signature(crypto_sign_BYTES);
        crypto_sign_detached(signature.data(), nullptr, bytes.data(), bytes.size(), secretKey.data());
        return base64(signature);
    }
};

} // namespace

TEST(EdDSA, VerifiesTheFirstTestVectorOfTheEd25519Definition)
{
    const auto key = base64(fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
    const auto signature = base64(fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
                                          "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"));
    // This vector signs an empty message, so the empty content is the valid case and one added
    // byte breaks it.
    EXPECT_TRUE(EdDSA::verify(signature, {}, key));
    EXPECT_FALSE(EdDSA::verify(signature, bytesOf("x"), key));
}

TEST(EdDSA, HoldsOnlyForTheSignedBytesUnderTheSignersKey)
{
    const Signer signer;
    const Signer other;
    const auto archive = bytesOf("archive bytes");
    const auto signature = signer.sign(archive);
    EXPECT_TRUE(EdDSA::verify(signature, archive, base64(signer.publicKey)));
    EXPECT_FALSE(EdDSA::verify(signature, bytesOf("archive bytez"), base64(signer.publicKey)));
    EXPECT_FALSE(EdDSA::verify(signature, archive, base64(other.publicKey)));
    // A well-formed signature over the right bytes still fails when another key made it.
    EXPECT_FALSE(EdDSA::verify(other.sign(archive), archive, base64(signer.publicKey)));
}

TEST(EdDSA, RefusesTextThatIsNotStrictBase64OrOfTheWrongLength)
{
    const Signer signer;
    const auto archive = bytesOf("archive bytes");
    const auto signature = signer.sign(archive);
    const auto key = base64(signer.publicKey);
    auto brokenKey = key;
    // A decoder that skips white space would still recover the right key from this text.
    brokenKey.insert(20, "\n");
    auto shortKey = signer.publicKey;
    shortKey.pop_back();
    auto longKey = signer.publicKey;
    longKey.push_back(0);
    // The signature grows to 65 bytes and is encoded anew below, so its base64 is valid and its
    // length is the one thing wrong with it.
    auto longSignature = *EdDSA::decodeBase64(signature);
    longSignature.push_back(0);
    // Each row spoils either the key or the signature and keeps the other valid. Cutting four
    // characters from the signature drops its last base64 group, which leaves 63 of 64 bytes in
    // well-formed text.
    const struct {
        std::string signature;
        std::string key;
    } cases[] = {
        {signature, brokenKey},
        {signature, " " + key},
        {signature, key + "="},
        {signature, key.substr(0, key.size() - 1)},
        {signature, base64(shortKey)},
        {signature, base64(longKey)},
        {"", key},
        {signature.substr(0, signature.size() - 4), key},
        {base64(longSignature), key},
        {signature + "\n", key},
        {"!!!garbage***", key},
        {signature, ""},
    };
    for (const auto& each : cases)
        EXPECT_FALSE(EdDSA::verify(each.signature, archive, each.key)) << each.signature << " / " << each.key;
    // The unchanged pair still verifies, so the refusals above come from the spoiled texts.
    EXPECT_TRUE(EdDSA::verify(signature, archive, key));
}

TEST(EdDSA, DecodesTheWholeTextOrNothing)
{
    EXPECT_EQ(EdDSA::decodeBase64(""), Bytes{});
    EXPECT_EQ(EdDSA::decodeBase64("YWJj"), bytesOf("abc"));
    // Two bytes need one padding character; the same text without it is refused below.
    EXPECT_EQ(EdDSA::decodeBase64("YWI="), bytesOf("ab"));
    EXPECT_FALSE(EdDSA::decodeBase64("YWI"));
    // The "-" belongs to the URL variant of base64, not to the original alphabet.
    EXPECT_FALSE(EdDSA::decodeBase64("YW-j"));
    // The explicit length of 5 keeps the NUL in the view; a plain literal would end before it.
    EXPECT_FALSE(EdDSA::decodeBase64(std::string_view("YWJj\0", 5)));
    EXPECT_FALSE(EdDSA::decodeBase64("YWJjYQ==YWJj"));
}
