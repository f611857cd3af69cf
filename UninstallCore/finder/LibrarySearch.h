#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/places/LibraryPlace.h"

#include <functional>

namespace uninstall::finders {

/// One place of the Library table, below a Library folder.
struct LibraryRow {
    LibraryPlace place;
    Kind kind;
    /// A trailing host identifier is stripped from names.
    bool byHost = false;
    /// Folders named like the app count here.
    bool byName = false;
    /// Searched in the user's Library only.
    bool homeOnly = false;
    /// Only files whose name ends with ".plist" count.
    bool plistOnly = false;
};

/// The places searched by name in each Library folder, in search order.
inline constexpr LibraryRow libraryTable[] = {
    {.place = LibraryPlace::preferences, .kind = Kind::preferences},
    {.place = LibraryPlace::preferencesByHost, .kind = Kind::preferences, .byHost = true, .homeOnly = true},
    {.place = LibraryPlace::caches, .kind = Kind::caches, .byName = true},
    {.place = LibraryPlace::applicationSupport, .kind = Kind::support, .byName = true},
    {.place = LibraryPlace::containers, .kind = Kind::container, .homeOnly = true},
    {.place = LibraryPlace::savedApplicationState, .kind = Kind::savedState, .homeOnly = true},
    {.place = LibraryPlace::cookies, .kind = Kind::webData, .homeOnly = true},
    {.place = LibraryPlace::httpStorages, .kind = Kind::webData, .homeOnly = true},
    {.place = LibraryPlace::webKit, .kind = Kind::webData, .homeOnly = true},
    {.place = LibraryPlace::logs, .kind = Kind::logs, .byName = true},
    {.place = LibraryPlace::applicationScripts, .kind = Kind::scripts, .homeOnly = true},
    {.place = LibraryPlace::help, .kind = Kind::help},
    {.place = LibraryPlace::pdfServices, .kind = Kind::pdfService, .byName = true},
    {.place = LibraryPlace::recentDocuments, .kind = Kind::preferences, .homeOnly = true},
    {.place = LibraryPlace::syncedPreferences, .kind = Kind::preferences, .homeOnly = true, .plistOnly = true},
    {.place = LibraryPlace::autosaveInformation, .kind = Kind::preferences, .homeOnly = true, .plistOnly = true},
    {.place = LibraryPlace::sessionDownloads, .kind = Kind::caches, .homeOnly = true},
};

/// Each entry of the Library table's places below a Library folder (only the user's takes the
/// home-only places) that its row lets count: an entry named by an identifier of the app is added as
/// certain, any other is handed to `other` with its row and folder, when there is one.
void libraryTableWalk(
    Matcher::Builder& builder, const ItemPath& root, bool userLibrary,
    const std::function<void(const LibraryRow& row, const ItemPath& folder, const FolderEntry& entry)>& other);

/// The Library table's places below a Library folder (only the user's takes the home-only places):
/// entries named by an identifier of the app, entries of folders named after a maker, and, where the
/// row says so, entries named like the app.
void libraryTableStep(Matcher::Builder& builder, const ItemPath& root, bool userLibrary);

} // namespace uninstall::finders
