#include "UninstallCore/resources/CoreTexts.h"

namespace uninstall::CoreTexts {

namespace {

/// The text under the key for the current language. The core bundle ships no translated string
/// table yet, so every key answers its English default.
std::string localized(std::string_view /*key*/, std::string_view english)
{
    return std::string(english);
}

} // namespace

#define CORE_TEXT(accessor, key, english)                                                                      \
    std::string accessor() { return localized(key, english); }
#include "UninstallCore/resources/CoreText.def"
#undef CORE_TEXT

} // namespace uninstall::CoreTexts
