// The Dock's preferences from outside: reading them never crashes; an app's tiles taken out are gone
// and come back when put back; taking out nothing writes nothing; the file form agrees with the rules
// it is built on.
//
// The input's parts: the preferences as a property list in any format, then the app's identifier.

#include "UninstallCore/dock/DockTiles.h"
#include "bindings/dock/DockPrefs.h"
#include "fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& dockFile()
{
    static const std::filesystem::path file = [] {
        char pattern[] = "/tmp/dock-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        return std::filesystem::path(pattern) / "com.apple.dock.plist";
    }();
    return file;
}

std::string fileContent(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const std::string id(parts.size() > 1 ? parts[1] : std::string_view("com.example.Editor"));

    const auto parsed = platform::plist::parse(fuzz::bytes(parts[0]));
    const platform::PlistDictionary* preferences = parsed ? parsed->dictionary() : nullptr;
    if (preferences) {
        const bool had = DockTiles::contains(id, *preferences);
        const auto removal = DockTiles::removing(id, *preferences);
        fuzz::check(!DockTiles::contains(id, removal.preferences), "an app's tiles taken out are gone");
        fuzz::check(had || removal.saved.empty(), "an app without a tile loses none");
        const auto restored = DockTiles::restoring(removal.saved, removal.preferences);
        fuzz::check(removal.saved.empty() || DockTiles::contains(id, restored), "tiles put back are there");
        (void)DockTiles::restoring({fuzz::bytes(parts[0])}, *preferences);
    }

    const std::filesystem::path& file = dockFile();
    std::ofstream(file, std::ios::binary).write(parts[0].data(), static_cast<std::streamsize>(parts[0].size()));
    const DockPrefs prefs = DockPrefs::file(ItemPath(file.string()));
    const bool has = prefs.hasTile(id);
    fuzz::check(has == (preferences && DockTiles::contains(id, *preferences)), "the file form reads as the rules do");
    const auto removed = prefs.removeTiles(id);
    if (!removed) {
        fuzz::check(fileContent(file) == parts[0], "taking out nothing writes nothing");
        return 0;
    }
    fuzz::check(has && !prefs.hasTile(id), "tiles taken out of the file are gone");
    // A tile that cannot be written as a property list goes without being kept.
    if (!removed->empty())
        fuzz::check(prefs.restoreTiles(*removed) && prefs.hasTile(id), "tiles put back in the file are there");
    return 0;
}
