#pragma once

#include <string>
#include <string_view>

/// The four texts the core library shows of its own, beside the message catalog: the line and button
/// of a removal's result that point to the privacy settings, and the menu command that removes this
/// application with its note. Each is looked up by key in the core bundle's string tables for the
/// user's language on every call, and is its English default when no table has a translation.
namespace uninstall::CoreTexts {

struct Entry {
    std::string_view key;
    std::string_view english;
};

/// Every text, in accessor order, for whoever lists all texts (the message catalog's completeness check).
inline constexpr Entry entries[] = {
#define CORE_TEXT(accessor, key, english) {key, english},
#include "UninstallCore/resources/CoreText.def"
#undef CORE_TEXT
};

/// "privacy.link": the result card's line that points to the privacy settings.
std::string privacyLink();
/// "privacy.button": the button beside that line, which opens the privacy pane.
std::string privacyButton();
/// "self.remove": the menu command that removes the application and its files.
std::string selfRemove();
/// "self.detail": the summary pane's note on removing the application itself.
std::string selfDetail();

} // namespace uninstall::CoreTexts
