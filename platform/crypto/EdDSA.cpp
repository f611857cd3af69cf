#include "platform/crypto/EdDSA.h"

#include <sodium.h>

namespace platform::EdDSA {

namespace {

bool sodiumReady() noexcept
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<Bytes> decodeBase64(std::string_view text)
{
    Bytes decoded(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters to ignore: a text with a line break or a space in it is not the key it looks like.
    if (sodium_base642bin(decoded.data(), decoded.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    if (end != text.data() + text.size())
        return std::nullopt;
    decoded.resize(length);
    return decoded;
}

bool verify(std::string_view signature, std::span<const std::uint8_t> bytes, std::string_view key) noexcept
{
    try {
        if (!sodiumReady())
            return false;
        const auto keyBytes = decodeBase64(key);
        if (!keyBytes)
            return false;
        const auto signatureBytes = decodeBase64(signature);
        if (!signatureBytes)
            return false;
        if (keyBytes->size() != crypto_sign_PUBLICKEYBYTES || signatureBytes->size() != crypto_sign_BYTES)
            return false;
        return crypto_sign_verify_detached(signatureBytes->data(), bytes.data(), bytes.size(), keyBytes->data()) == 0;
    } catch (...) {
        // Only the decoding's allocation can throw; a key that cannot be read proves nothing.
        return false;
    }
}

} // namespace platform::EdDSA
