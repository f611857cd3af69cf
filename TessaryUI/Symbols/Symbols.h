#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The symbols the kit draws, by the names the views use ("magnifyingglass", "checkmark.seal"). Each is
/// an SVG file of the kit's own; a name outside the set draws nothing.
namespace tessary::ui::Symbols {

/// Every symbol name the kit can draw, sorted.
std::span<const std::string_view> names();

/// "<name>.svg" for a symbol of the set; nothing for any other name.
std::optional<std::string> fileName(std::string_view name);

} // namespace tessary::ui::Symbols
