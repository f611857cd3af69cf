// Files of the JSON file stores, read as the stores read them (ISO 8601 dates in whole seconds): each
// input is decoded as every stored type, and whatever loads can be saved and loads back; a plan that
// loads can be ticked and summed.

#include "TessaryKit/updates/ReleaseDay.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/journal/Skip.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/removal/Plan.h"
#include "fuzz/JSONRoundTrip.h"

#include <map>
#include <vector>

namespace {

using namespace uninstall;

void usePlan(const Plan& loaded)
{
    Plan plan = loaded;
    std::vector<ItemPath> paths;
    for (const auto& item : plan.items())
        paths.push_back(item.path);
    (void)plan.tickedSize();
    (void)plan.tickedClashes();
    (void)plan.tickState(paths);
    plan.tickAll(true);
    (void)plan.tickedSize();
    for (const FileGroup group : allFileGroups())
        plan.setGroupTicks(group, false);
    fuzz::check(plan.tickedItems().empty() || plan.tickState(paths) != tessary::TickState::off,
                "a plan with ticked items is not all off");
    plan.setTicks(paths, true);
    fuzz::check(plan.movableCount() == loaded.movableCount(), "ticking never changes the movable count");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    const auto json = platform::json::parse(platform::Bytes(data, data + size));
    if (!json)
        return 0;
    // Dates are stored in whole seconds, so a fraction read is not written back: only the text is
    // compared for values that hold dates.
    fuzz::roundTrip<Plan>(*json, false, usePlan);
    fuzz::roundTrip<AppIdentity>(*json, false);
    fuzz::roundTrip<std::vector<Skip>>(*json, true);
    fuzz::roundTrip<tessary::ReleaseDay>(*json, true);
    fuzz::roundTrip<std::vector<Receipt>>(*json, true);
    fuzz::roundTrip<std::map<std::string, double>>(*json, true);
    return 0;
}
