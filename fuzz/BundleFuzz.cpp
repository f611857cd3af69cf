// App bundles from outside: the bundle reader and the catalog scan over a bundle built in memory from
// the input never crash, and an app read can be stored and read back.
//
// The input's parts, split at the separator: the bundle's name, the bytes of Contents/Info.plist, then
// any number of entries "<path inside the bundle>\n<content>"; a path ending in "/" is a folder, and
// "<path> -> <target>" a symbolic link.

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const Roots roots = Roots::under(ItemPath("/"));
    const std::string name = isItemName(parts[0]) ? std::string(parts[0]) : std::string("Foo.app");
    const ItemPath bundle = roots.applications[0].appending(name);

    auto fs = std::make_shared<MemoryFileSystem>(platform::Date{1'700'000'000});
    fs->addFolder(bundle.string());
    if (parts.size() > 1)
        fs->addFile(bundle.appending("Contents/Info.plist"), fuzz::bytes(parts[1]));
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string_view entry = parts[i];
        const std::size_t lineEnd = std::min(entry.find('\n'), entry.size());
        const std::string_view line = entry.substr(0, lineEnd);
        const std::string_view content = entry.substr(std::min(lineEnd + 1, entry.size()));
        if (const std::size_t arrow = line.find(" -> "); arrow != std::string_view::npos)
            fs->addLink(bundle.appending(line.substr(0, arrow)).string(), line.substr(arrow + 4));
        else if (line.ends_with('/'))
            fs->addFolder(bundle.appending(line).string());
        else
            fs->addFile(bundle.appending(line), fuzz::bytes(content));
    }

    const BundleReader reader{.fs = fs, .signatures = std::make_shared<SidecarSignatures>(fs), .roots = roots};
    const auto app = reader.read(bundle);
    (void)reader.version(bundle);
    (void)reader.infoPlist(bundle);
    (void)InstalledApps::scan(roots, *fs, reader);
    if (!app)
        return 0;

    fuzz::check(!app->bundleID.empty(), "an app read has an identifier");
    fuzz::check(std::is_sorted(app->nestedIDs.begin(), app->nestedIDs.end()) &&
                    std::adjacent_find(app->nestedIDs.begin(), app->nestedIDs.end()) == app->nestedIDs.end(),
                "an app's nested identifiers are sorted, without duplicates");
    // Text that is not UTF-8 cannot be stored as JSON and is refused; anything else reads back equal.
    std::string text;
    try {
        text = platform::encodeJSON(*app);
    } catch (const platform::EncodingError&) {
        return 0;
    }
    try {
        fuzz::check(platform::decodeJSON<AppIdentity>(text) == *app, "a stored app reads back the same");
    } catch (const platform::DecodingError&) {
        fuzz::check(false, "a stored app reads back");
    }
    return 0;
}
