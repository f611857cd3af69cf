#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessary {

/// How a document tool cuts a PDF apart: one part per page, or one part per range the user typed.
enum class SplitMode : std::uint8_t {
#define SPLIT_MODE(name, text) name,
#include "TessaryKit/pages/SplitMode.def"
#undef SPLIT_MODE
};

/// Every mode, in declaration order.
const std::array<SplitMode, 2>& allSplitModes();
std::string_view rawValue(SplitMode mode);
/// The mode with exactly this name; nothing for any other text.
std::optional<SplitMode> splitModeNamed(std::string_view raw);

void to_json(platform::JSON& json, SplitMode mode);
void from_json(const platform::JSON& json, SplitMode& mode);

} // namespace tessary
