#include "UninstallCore/catalog/AppSource.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto names = platform::caseNames<AppSource>("AppSource", {
#define APP_SOURCE(name, text) text,
#include "UninstallCore/catalog/AppSource.def"
#undef APP_SOURCE
});
// clang-format on

static_assert(names.all() == allAppSources);

PLATFORM_CASE_CODEC(AppSource, names, appSourceNamed)

} // namespace uninstall
