/*
 * Loads and stores the update consent under one key, treating a missing flag as off.
 */
#include "UninstallCore/updates/UpdateSettings.h"

namespace uninstall {

UpdateSettings UpdateSettings::read(const tessary::Defaults& defaults) { return {defaults.flag(key).value_or(false)}; }

void UpdateSettings::write(tessary::Defaults& defaults) const { defaults.setFlag(key, enabled); }

} // namespace uninstall
