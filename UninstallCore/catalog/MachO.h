#pragma once

#include "platform/base/Bytes.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// Reads the processor architectures from the first bytes of a Mach-O executable, thin or fat, in
/// either byte order. Our own reading of the header layout; runs on any platform.
namespace MachO {

/// How an app's executable fits this Mac, an arm64 Mac. Coded by case name.
enum class Fit : std::uint8_t {
#define FIT(name, text) name,
#include "UninstallCore/catalog/Fit.def"
#undef FIT
};

/// The headers that name the architectures lie within the first 4,096 bytes.
inline constexpr std::int64_t headerLimit = 4096;
/// A fat header is read for at most this many slices, whatever it declares.
inline constexpr std::uint32_t sliceLimit = 16;

/// One name per slice, in header order ("arm64", "x86_64", "i386", "arm", "ppc", "ppc64", "other");
/// empty for fewer than 8 bytes, an unknown magic or a fat header of no slices. A slice record cut
/// off by the end of the bytes is named "other".
std::vector<std::string> architectures(const platform::Bytes& bytes);

/// The name of a Mach-O CPU type.
std::string_view architectureName(std::uint32_t cpuType);

/// `unknown` for no architectures, `native` with "arm64", else `rosetta` with "x86_64", else `cannotRun`.
Fit fit(const std::vector<std::string>& architectures);

std::string_view rawValue(Fit fit);
/// Exactly the four case names; nothing for any other text.
std::optional<Fit> fitNamed(std::string_view raw);

void to_json(platform::JSON& json, Fit fit);
void from_json(const platform::JSON& json, Fit& fit);

} // namespace MachO

} // namespace uninstall
