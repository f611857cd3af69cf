/*
 * Turns the leading bytes of an executable into architecture names, and those names into a verdict
 * for an arm64 Mac. The first four bytes, read big-endian, choose the path: a table of slices, a
 * single big-endian header or a single little-endian one. The CPU types found on each path go
 * through the same name table. `fit` sees only the resulting names, so a spelling changed in that
 * table has to change there too.
 */
#include "UninstallCore/catalog/MachO.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall::MachO {

using platform::JSON;

namespace {

enum class Order { big, little };

/// The 32-bit number at `offset`; 0 when its four bytes are not all there.
std::uint32_t number(const platform::Bytes& bytes, std::size_t offset, Order order)
{
    // Testing the offset first keeps the unsigned subtraction from wrapping round: with 8 bytes
    // and offset 12, `8 - 12` would be a huge number and pass.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return 0;
    const std::uint8_t* at = bytes.data() + offset;
    if (order == Order::big)
        return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
    return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
}

// clang-format off
constexpr auto fitNames = platform::caseNames<Fit>("Fit", {
#define FIT(name, text) text,
#include "UninstallCore/catalog/Fit.def"
#undef FIT
});
// clang-format on

constexpr std::uint32_t fatMagic = 0xCAFEBABE;   // slice records of 20 bytes
constexpr std::uint32_t fatMagic64 = 0xCAFEBABF; // slice records of 32 bytes
constexpr std::uint32_t thinMagic = 0xFEEDFACE;
constexpr std::uint32_t thinMagic64 = 0xFEEDFACF;
// A little-endian file starts with the bytes CE FA ED FE; read big-endian they give this value,
// which is how its byte order is recognised.
constexpr std::uint32_t thinSwapped = 0xCEFAEDFE;
constexpr std::uint32_t thinSwapped64 = 0xCFFAEDFE;

} // namespace

std::string_view architectureName(std::uint32_t cpuType)
{
    switch (cpuType) {
    case 7:
        return "i386";
    case 12:
        return "arm";
    case 18:
        return "ppc";
    case 0x01000007:
        return "x86_64";
    case 0x0100000C:
        return "arm64";
    case 0x01000012:
        return "ppc64";
    default:
        return "other";
    }
}

std::vector<std::string> architectures(const platform::Bytes& bytes)
{
    std::vector<std::string> names;
    if (bytes.size() < 8)
        return names;
    const std::uint32_t magic = number(bytes, 0, Order::big);
    switch (magic) {
    case fatMagic:
    case fatMagic64: {
        const std::size_t recordSize = magic == fatMagic ? 20 : 32;
        const std::uint32_t slices = std::min(number(bytes, 4, Order::big), sliceLimit);
        for (std::uint32_t slice = 0; slice < slices; ++slice) {
            // The magic and the slice count fill the first 8 bytes. With 20-byte records the third
            // slice starts at 8 + 2 * 20 = 48, and its CPU type is the record's first number.
            const std::size_t offset = 8 + slice * recordSize;
            const bool whole = offset + 4 <= bytes.size();
            names.emplace_back(whole ? architectureName(number(bytes, offset, Order::big)) : "other");
        }
        break;
    }
    case thinMagic:
    case thinMagic64:
        names.emplace_back(architectureName(number(bytes, 4, Order::big)));
        break;
    case thinSwapped:
    case thinSwapped64:
        names.emplace_back(architectureName(number(bytes, 4, Order::little)));
        break;
    default:
        break;
    }
    return names;
}

Fit fit(const std::vector<std::string>& architectures)
{
    const auto has = [&](std::string_view name) {
        return std::find(architectures.begin(), architectures.end(), name) != architectures.end();
    };
    if (architectures.empty())
        return Fit::unknown;
    // Tested before "x86_64", so that a fat file with both counts as native.
    if (has("arm64"))
        return Fit::native;
    if (has("x86_64"))
        return Fit::rosetta;
    return Fit::cannotRun;
}

PLATFORM_CASE_CODEC(Fit, fitNames, fitNamed)

} // namespace uninstall::MachO
