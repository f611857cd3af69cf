#include "UninstallCore/journal/Purpose.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto purposeNames = platform::caseNames<Purpose>("Purpose", {
#define PURPOSE(name, text) text,
#include "UninstallCore/journal/Purpose.def"
#undef PURPOSE
});
// clang-format on

PLATFORM_CASE_CODEC(Purpose, purposeNames, purposeNamed)

} // namespace uninstall
