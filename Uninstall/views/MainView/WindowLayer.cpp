/*
 * Gives the window's layers their names and decides which of them holds the keys.
 */
#include "Uninstall/views/MainView/WindowLayer.h"

namespace uninstall::views {

namespace {

// The enum and `allWindowLayers` expand the same list, so a name's position equals its layer's
// value, which `rawValue` uses as the index.
constexpr std::array<std::string_view, allWindowLayers.size()> layerNames{
#define LAYER(name, text) text,
#include "Uninstall/views/MainView/WindowLayer.def"
#undef LAYER
};

} // namespace

std::string_view rawValue(WindowLayer layer) { return layerNames[static_cast<std::size_t>(layer)]; }

std::optional<WindowLayer> windowLayerNamed(std::string_view raw)
{
    for (const WindowLayer layer : allWindowLayers)
        if (rawValue(layer) == raw)
            return layer;
    return std::nullopt;
}

WindowLayer keysLayer(const SheetsShown& shown)
{
    // Tested from the topmost layer down, and the first hit wins: with a message over a
    // confirmation, the message has the keys.
    if (shown.quitQuestion)
        return WindowLayer::quitQuestion;
    if (shown.message)
        return WindowLayer::message;
    if (shown.confirmation)
        return WindowLayer::confirmation;
    if (shown.accessSheet)
        return WindowLayer::accessSheet;
    return WindowLayer::content;
}

bool mayHaveKeys(const SheetsShown& shown, WindowLayer layer)
{
    // Menus need a test of their own, as `keysLayer` does not return them.
    return layer == WindowLayer::menus || layer == keysLayer(shown);
}

} // namespace uninstall::views
