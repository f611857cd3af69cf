/*
 * Defines one accessor for each entry of CoreText.def; every call looks its key up in the core
 * bundle's string table, with the English text as the fallback.
 */
#include "UninstallCore/resources/CoreTexts.h"

#include "UninstallCore/resources/CoreBundle.h"

namespace uninstall::CoreTexts {

namespace {

std::string localized(std::string_view key, std::string_view english)
{
    return BundleFinder::coreStrings().text(key, english);
}

} // namespace

#define CORE_TEXT(accessor, key, english)                                                                              \
    std::string accessor() { return localized(key, english); }
#include "UninstallCore/resources/CoreText.def"
#undef CORE_TEXT

} // namespace uninstall::CoreTexts
