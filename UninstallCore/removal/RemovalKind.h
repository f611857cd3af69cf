#pragma once

#include "UninstallCore/match/Kind.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// The plain group a found item is shown in before a removal; ordered by raw value.
enum class RemovalKind : std::uint8_t {
#define REMOVAL_KIND(name, text) name,
#include "UninstallCore/removal/RemovalKind.def"
#undef REMOVAL_KIND
};

inline constexpr RemovalKind allRemovalKinds[] = {
#define REMOVAL_KIND(name, text) RemovalKind::name,
#include "UninstallCore/removal/RemovalKind.def"
#undef REMOVAL_KIND
};

/// The group of a kind of item; nothing for `installer`, `iCloud`, `documents` and `makerFolder`, which
/// are no part of what an app removes.
std::optional<RemovalKind> removalKind(Kind kind);
/// The case of a raw value, 0 to 6; nothing for any other number.
std::optional<RemovalKind> removalKindFromRaw(int raw);
int rawValue(RemovalKind kind);
/// The case name ("plugIns"), which names its text in the message catalog.
std::string_view caseName(RemovalKind kind);

} // namespace uninstall
