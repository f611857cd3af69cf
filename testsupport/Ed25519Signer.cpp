/*
 * Makes a fresh Ed25519 key pair with OpenSSL and signs bytes with it, giving keys and signatures
 * as Base64. The pair belongs to the signer and is freed with it, and a failed key or signature
 * operation is thrown.
 */
#include "testsupport/Ed25519Signer.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace testsupport {

// Defined here so that the header needs no OpenSSL; the signer's destructor must therefore also
// stand in this file, where the type is complete.
struct Ed25519Signer::Key {
    EVP_PKEY* pair = nullptr;
    ~Key() { EVP_PKEY_free(pair); }
};

Ed25519Signer::Ed25519Signer() : key_(std::make_unique<Key>())
{
    key_->pair = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key_->pair)
        throw std::runtime_error("no Ed25519 key");
}

Ed25519Signer::~Ed25519Signer() = default;

std::string Ed25519Signer::publicKey() const
{
    platform::Bytes raw(32);
    // Goes in as the room in the buffer and comes back as the bytes written.
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_->pair, raw.data(), &length) != 1)
        throw std::runtime_error("no Ed25519 public key");
    raw.resize(length);
    return base64(raw);
}

// No digest is named because Ed25519 hashes the message itself, and it takes the whole message in
// one call.
std::string Ed25519Signer::sign(const platform::Bytes& bytes) const
{
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    platform::Bytes signature(64);
    std::size_t length = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_->pair) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("no Ed25519 signature");
    signature.resize(length);
    return base64(signature);
}

std::string Ed25519Signer::base64(const platform::Bytes& bytes)
{
    // Four characters for every three bytes begun, and one for the zero byte that OpenSSL appends:
    // 32 bytes need 44 + 1. The resize below cuts that zero off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

} // namespace testsupport
