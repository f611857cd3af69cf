/*
 * Makes, reads, writes and hashes 16-byte identifiers. Parsing and writing both take bytes in
 * order, high digit first, so written text reads back as the same value, while lower-case input is
 * written back in upper case.
 */
#include "platform/base/UUID.h"

#include <mutex>
#include <random>

namespace platform {

UUID UUID::random()
{
    static std::mutex lock;
    static std::random_device device;
    static std::mt19937_64 engine{(std::uint64_t(device()) << 32) ^ device()};
    UUID id;
    {
        // The engine is shared by all threads and changes with each draw.
        std::lock_guard guard(lock);
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t bits = engine();
            for (int i = 0; i < 8; ++i)
                id.bytes[half * 8 + i] = std::uint8_t(bits >> (8 * i));
        }
    }
    // Sets the version and variant bits over the random ones: 0xFF becomes 0x4F here and 0xBF in
    // byte 8.
    id.bytes[6] = std::uint8_t((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = std::uint8_t((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<UUID> UUID::parse(std::string_view text)
{
    // The exact length keeps text[i + 1] in range and fills all 16 bytes: 36 characters less 4
    // hyphens are 32 digits.
    if (text.size() != 36)
        return std::nullopt;
    UUID id;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        id.bytes[byte++] = std::uint8_t(high << 4 | low);
        i += 2;
    }
    return id;
}

std::string UUID::string() const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte positions, not text positions: 4 bytes make 8 digits, so the first hyphen lands at
        // index 8, where parse expects it.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace platform

std::size_t std::hash<platform::UUID>::operator()(const platform::UUID& id) const noexcept
{
    std::size_t value = 1469598103934665603ull;
    for (auto b : id.bytes)
        value = (value ^ b) * 1099511628211ull;
    return value;
}
