/*
 * Edits the app tiles kept in a property-list file. The two factories each bind a read and a write
 * function to a path, and the tile methods work only through that pair. An edit reads the current
 * dictionary, has DockTiles compute a new one and hands that to the write function; a failed read
 * ends the edit before anything is written.
 */
#include "bindings/dock/DockPrefs.h"

#include "UninstallCore/dock/DockTiles.h"
#include "bindings/process/ChildProcess.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace uninstall {

namespace {

constexpr const char* tilesKey = "persistent-apps";

/// The dictionary of a property-list file; nothing when there is none or it cannot be decoded.
std::optional<platform::PlistDictionary> readDictionary(const std::string& path)
{
    const auto bytes = platform::files::read(path);
    if (!bytes)
        return std::nullopt;
    auto value = platform::plist::parse(bytes.value());
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

bool writeDictionary(const std::string& path, const platform::PlistDictionary& dictionary)
{
    const auto bytes = platform::plist::binary(dictionary);
    // Encoding comes first, so a dictionary that cannot be encoded leaves the file as it was.
    return bytes && platform::files::writeAtomically(path, *bytes).ok();
}

} // namespace

DockPrefs DockPrefs::live(const ItemPath& home, std::string killall)
{
    const std::string domain = home.appending("Library/Preferences/com.apple.dock.plist").string();
    DockPrefs prefs;
    // Both lambdas hold their own copy of the path, so they stay valid after `home` is gone.
    prefs.read = [domain]() -> std::optional<platform::PlistDictionary> {
        const auto stored = readDictionary(domain);
        const auto* tiles = stored ? platform::plist::array(*stored, tilesKey) : nullptr;
        // One entry that is not a dictionary rejects the whole list, while an empty list passes
        // and is answered as an empty list.
        if (!tiles || !std::ranges::all_of(*tiles, [](const auto& tile) { return tile.dictionary() != nullptr; }))
            return std::nullopt;
        return platform::PlistDictionary{{tilesKey, *tiles}};
    };
    prefs.write = [domain, killall](const platform::PlistDictionary& preferences) {
        platform::PlistDictionary stored;
        // The file is read again because `preferences` carries only the tiles: with
        // "persistent-apps" and "tilesize" stored, "tilesize" survives through this copy.
        if (const auto existing = platform::files::read(domain)) {
            const auto decoded = platform::plist::parse(existing.value());
            if (!decoded || !decoded->dictionary())
                return false;
            stored = *decoded->dictionary();
        } else if (existing.error().code != platform::FileError::fileReadNoSuchFile) {
            // Only a missing file counts as an empty domain; going on after another read error
            // would replace the other keys with the tiles alone.
            return false;
        }
        if (const auto tiles = preferences.find(tilesKey); tiles != preferences.end())
            stored[tilesKey] = tiles->second;
        else
            stored.erase(tilesKey);
        if (!platform::files::createFolders(ItemPath(domain).parent().string()) || !writeDictionary(domain, stored))
            return false;
        // The Dock reads its preferences when it starts; one that cannot be restarted shows them next time.
        (void)ChildProcess::run({.executable = killall, .arguments = {"Dock"}});
        return true;
    };
    return prefs;
}

DockPrefs DockPrefs::file(const ItemPath& path)
{
    const std::string file = path.string();
    // Nothing is merged here: a key absent from the dictionary passed to `write` is gone from the
    // file.
    return DockPrefs{
        .read = [file] { return readDictionary(file); },
        .write = [file](const platform::PlistDictionary& preferences) { return writeDictionary(file, preferences); },
    };
}

bool DockPrefs::hasTile(const std::string& bundleID) const
{
    const auto preferences = read();
    // False also when the preferences cannot be read.
    return preferences && DockTiles::contains(bundleID, *preferences);
}

std::optional<std::vector<platform::Bytes>> DockPrefs::removeTiles(const std::string& bundleID) const
{
    const auto preferences = read();
    if (!preferences)
        return std::nullopt;
    auto removal = DockTiles::removing(bundleID, *preferences);
    // The empty check comes first, so an app without tiles causes no write and, with `live`, no
    // Dock restart.
    if (removal.saved.empty() || !write(removal.preferences))
        return std::nullopt;
    return std::move(removal.saved);
}

bool DockPrefs::restoreTiles(const std::vector<platform::Bytes>& tiles) const
{
    const auto preferences = read();
    return preferences && write(DockTiles::restoring(tiles, *preferences));
}

} // namespace uninstall
