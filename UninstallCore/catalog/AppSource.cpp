/*
 * Codes app sources by name through one table built from AppSource.def, which the compiler checks
 * against `allAppSources` so that names and cases stay paired.
 */
#include "UninstallCore/catalog/AppSource.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto appSourceNames = platform::caseNames<AppSource>("AppSource", {
#define APP_SOURCE(name, text) text,
#include "UninstallCore/catalog/AppSource.def"
#undef APP_SOURCE
});
// clang-format on

static_assert(appSourceNames.all() == allAppSources);

PLATFORM_CASE_CODEC(AppSource, appSourceNames, appSourceNamed)

} // namespace uninstall
