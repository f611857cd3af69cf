/*
 * Gives the same empty answer for every path, without touching the disk.
 */
#include "bindings/system/Spotlight.h"

namespace uninstall {

std::optional<platform::Date> Spotlight::lastUsed(const std::string&) { return std::nullopt; }

} // namespace uninstall
