#pragma once

#include "platform/base/Bytes.h"

#include <memory>
#include <string>

namespace testsupport {

/// An Ed25519 key pair of its own, made by OpenSSL, signing as an update feed's maker signs its
/// archives: the public key and the signatures as standard Base64 text.
class Ed25519Signer {
public:
    Ed25519Signer();
    ~Ed25519Signer();
    Ed25519Signer(const Ed25519Signer&) = delete;
    Ed25519Signer& operator=(const Ed25519Signer&) = delete;

    /// The 32 bytes of the public key in Base64, as an app names it in its information file.
    std::string publicKey() const;
    /// The 64 bytes of the signature of the bytes, in Base64.
    std::string sign(const platform::Bytes& bytes) const;

    static std::string base64(const platform::Bytes& bytes);

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

} // namespace testsupport
