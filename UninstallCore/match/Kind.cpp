#include "UninstallCore/match/Kind.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

static constexpr auto kindNames = platform::caseNames<Kind>("Kind", {
#define KIND(name, text, group, removal) text,
#include "UninstallCore/match/Kind.def"
#undef KIND
});

PLATFORM_CASE_CODEC(Kind, kindNames, kindNamed)

const std::array<Kind, 32>& allKinds()
{
    static constexpr auto all = kindNames.all();
    return all;
}

} // namespace uninstall
