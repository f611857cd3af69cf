// The known-apps list: loading never crashes, and a list that loads points only at places inside a
// Library folder that the safety rules let go.

#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/safety/Safety.h"
#include "fuzz/FuzzInput.h"

// Decodes the same input under two sets of roots, a user's live folders and a tree below "/Mac",
// and holds each list that loads to the same checks, row by row.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const platform::Bytes bytes(data, data + size);
    for (const Roots& roots :
         {Roots::live("/Users/fixture", "/private/var/folders/zz/T", {}), Roots::under(ItemPath("/Mac"))}) {
        const auto loaded = KnownApps::decode(bytes, roots);
        // Input refused under one set of roots is still tried under the other.
        if (!loaded)
            continue;
        const KnownApps& list = loaded.value();
        // Built from the roots the list was decoded with, so places and rules speak of the same
        // folders.
        const Safety safety(roots);
        for (const auto& row : list.rows) {
            fuzz::check(row.source.starts_with("https://"), "every row of a list that loads has a maker's page");
            fuzz::check(list.source(row.bundleID).has_value(), "every row's app has a page");
            for (const auto& place : list.paths(row.bundleID)) {
                fuzz::check(place.isInside(roots.homeLibrary()) || place.isInside(roots.localLibrary),
                            "every place lies inside a Library folder");
                // By its parts alone, "/Mac/Library/../x" would lie inside "/Mac/Library" yet lead
                // out of it.
                fuzz::check(!hasDotParts(place.string()), "no place has a dot part");
                fuzz::check(!safety.refusalFor(place), "every place passes the safety rules");
            }
        }
    }
    return 0;
}
