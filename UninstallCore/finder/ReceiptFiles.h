#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// What the app's installer receipts list outside the bundle, and their records.
void receiptFiles(Matcher::Builder& builder);

} // namespace uninstall::finders
