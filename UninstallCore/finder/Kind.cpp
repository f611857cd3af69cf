/*
 * Ties each item kind to one fixed text through a single compile-time table, which the text
 * lookups, the JSON conversions and the list of all kinds share.
 */
#include "UninstallCore/finder/Kind.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// The 32 here, the 32 texts and the array size in `allKinds` must change together when a kind is
// added.
static constexpr platform::CaseNames<Kind, 32> names{
    "Kind",
    {"bundle", "binary", "preferences", "caches", "support", "container", "groupContainer", "savedState", "webData",
        "logs", "crashReport", "scripts", "help", "pdfService", "temporary", "launchAgent", "launchDaemon", "loginItem",
        "helperTool", "kernelExtension", "systemExtension", "receipt", "receiptFile", "dockTile", "installer", "iCloud",
        "documents", "makerFolder", "browserExtension", "addOn", "game", "browserHost"},
};

std::string_view rawValue(Kind kind)
{
    return names.name(kind);
}

std::optional<Kind> kindNamed(std::string_view raw)
{
    return names.named(raw);
}

const std::array<Kind, 32>& allKinds()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr auto all = names.all();
    return all;
}

void to_json(platform::JSON& json, Kind kind)
{
    json = names.encode(kind);
}

void from_json(const platform::JSON& json, Kind& kind)
{
    kind = names.decode(json);
}

} // namespace uninstall
