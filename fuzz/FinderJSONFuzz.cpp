// The finder's results as JSON (findings, matches and their reasons, with dates as ISO 8601 text or
// seconds since 2001): each input is decoded as every such type; whatever decodes is written and reads
// back the same, and findings that decode make plans.

#include "UninstallCore/filesystem/Node.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/removal/Plan.h"
#include "fuzz/JSONRoundTrip.h"

#include <vector>

namespace {

using namespace uninstall;

void usePlan(Plan plan)
{
    plan.tickAll(true);
    (void)plan.tickedSize();
    (void)plan.tickedClashes();
}

void useFindings(const Findings& findings)
{
    (void)findings.certainMatches();
    usePlan(Plan(std::vector<Findings>{findings, findings}));
    usePlan(Plan::forFindings(findings));
    usePlan(Plan::forTrashedApp(findings));
    if (auto reset = Plan::forReset(findings))
        usePlan(*reset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::standard);
    const auto json = platform::json::parse(platform::Bytes(data, data + size));
    if (!json)
        return 0;
    fuzz::roundTrip<Findings>(*json, true, useFindings);
    fuzz::roundTrip<std::vector<Match>>(*json, true);
    fuzz::roundTrip<Match>(*json, true);
    fuzz::roundTrip<Reason>(*json, true);
    fuzz::roundTrip<Node>(*json, true);
    return 0;
}
