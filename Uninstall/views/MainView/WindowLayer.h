#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall::views {

/// What the main window draws, lowest first: its content (the tiles, the panes, the flow bar, and the
/// window's own root, which hands the keys on to them); the Full Disk Access sheet; a counted
/// confirmation; the message alert; the quit question; and the menus opened from the menu bar, which
/// open over every sheet, as the menu bar stays usable under a sheet.
enum class WindowLayer : std::uint8_t {
#define LAYER(name, text) name,
#include "Uninstall/views/MainView/WindowLayer.def"
#undef LAYER
};

inline constexpr std::array allWindowLayers{
#define LAYER(name, text) WindowLayer::name,
#include "Uninstall/views/MainView/WindowLayer.def"
#undef LAYER
};

std::string_view rawValue(WindowLayer layer);
/// Nothing for any other text.
std::optional<WindowLayer> windowLayerNamed(std::string_view raw);

/// The sheets and questions the window shows now.
struct SheetsShown {
    bool accessSheet = false;
    bool confirmation = false;
    bool message = false;
    bool quitQuestion = false;
};

/// The layer that holds the keys: the topmost sheet or question shown, the content while none is.
WindowLayer keysLayer(const SheetsShown& shown);

/// Whether an item of `layer` may have the keys now: one of the layer that holds them, or of a menu
/// opened over it. Nothing under a sheet has them, whatever asks (a list shown anew behind it, a card
/// made anew), so that no key acts on what the sheet covers.
bool mayHaveKeys(const SheetsShown& shown, WindowLayer layer);

} // namespace uninstall::views
