#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// Browsers' native-messaging host manifests whose program lies in the bundle or in a certain match.
void nativeHosts(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
