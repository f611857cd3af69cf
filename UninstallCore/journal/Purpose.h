#pragma once

#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// Why a plan or a removal run exists. The case names are stored in the journal, so they never change.
enum class Purpose : std::uint8_t {
#define PURPOSE(name, text) name,
#include "UninstallCore/journal/Purpose.def"
#undef PURPOSE
};

std::string_view rawValue(Purpose purpose);
/// The purpose with exactly this case name; nothing for any other text.
std::optional<Purpose> purposeNamed(std::string_view raw);

void to_json(platform::JSON& json, Purpose purpose);
void from_json(const platform::JSON& json, Purpose& purpose);

} // namespace uninstall
