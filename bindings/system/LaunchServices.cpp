/*
 * Answers lookups by exact, case-sensitive membership in a set filled at construction.
 */
#include "bindings/system/LaunchServices.h"

namespace uninstall {

LaunchServices::LaunchServices(std::set<std::string> known) : known_(std::move(known)) {}

bool LaunchServices::knows(const std::string& bundleID) const { return known_.contains(bundleID); }

} // namespace uninstall
