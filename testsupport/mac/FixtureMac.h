#pragma once

#include "UninstallCore/browsers/Browser.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/signatures/SignatureReading.h"
#include "platform/plist/Plist.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// The first bytes of a Mach-O executable for the given architecture names ("arm64", "x86_64",
/// "i386", "arm", "ppc", "ppc64"): a little-endian thin header for one name, a fat header for more.
platform::Bytes machOHeader(const std::vector<std::string>& architectures);

/// One app bundle being built inside a `FixtureMac`. Every call writes to the file system at once;
/// the Info.plist is rewritten whole on each change, so keep one handle per bundle.
class FixtureBundle {
public:
    FixtureBundle(std::shared_ptr<uninstall::MemoryFileSystem> fs, uninstall::ItemPath path, std::string_view bundleID);

    const uninstall::ItemPath& path() const { return path_; }
    const platform::PlistDictionary& infoValues() const { return info_; }

    /// Sets one Info.plist key (any property-list value, so wrong types can be written too).
    FixtureBundle& info(const std::string& key, platform::PlistValue value);
    /// Writes Contents/Resources/fixture-signature.json with this JSON text.
    FixtureBundle& signature(std::string_view json);
    /// Sets "CFBundleExecutable" and writes Contents/MacOS/<name> with a header of these architectures.
    FixtureBundle& executable(std::string_view name, const std::vector<std::string>& architectures = {"arm64"});
    /// A bundle nested in a place below this one, such as "Contents/PlugIns", with its own Info.plist.
    FixtureBundle nested(std::string_view place, std::string_view name, std::string_view bundleID);
    /// A login item: Contents/Library/LoginItems/<name>.app.
    FixtureBundle loginItem(std::string_view name, std::string_view bundleID);
    /// Contents/Library/LaunchAgents/<label>.plist with that "Label".
    FixtureBundle& launchAgent(std::string_view label);
    /// Contents/Library/LaunchDaemons/<label>.plist with that "Label".
    FixtureBundle& launchDaemon(std::string_view label);
    /// A privileged helper tool: the file Contents/Library/LaunchServices/<name>.
    FixtureBundle& helperTool(std::string_view name);
    /// Contents/_MASReceipt/receipt: installed from the App Store.
    FixtureBundle& appStoreReceipt();
    /// An app extension, Contents/PlugIns/<name>.appex, whose "NSExtension" names the extension point.
    FixtureBundle appExtension(std::string_view name, std::string_view bundleID, std::string_view extensionPoint);
    /// A system extension: Contents/Library/SystemExtensions/<bundleID>.systemextension.
    FixtureBundle systemExtension(std::string_view bundleID);

private:
    void writeInfo();

    std::shared_ptr<uninstall::MemoryFileSystem> fs_;
    uninstall::ItemPath path_;
    platform::PlistDictionary info_;
};

/// A Mac laid out below a base folder (`Roots::under`) in a `MemoryFileSystem`, with builders for
/// the things tests put on it.
class FixtureMac {
public:
    /// The fixture clock of every test that does not care about dates.
    static platform::Date defaultNow() { return platform::Date::fromReferenceDate(700'000'000); }

    explicit FixtureMac(std::string_view base = "/", platform::Date now = defaultNow());

    const std::shared_ptr<uninstall::MemoryFileSystem>& fs() const { return fs_; }
    const uninstall::Roots& roots() const { return roots_; }
    /// A sidecar signature reader over the fixture's file system.
    uninstall::SignatureReadingRef signatures() const;
    /// A bundle reader over the fixture's file system and sidecar signatures.
    uninstall::BundleReader reader() const;

    /// An app in the first application folder: <Applications>/<name>.app.
    FixtureBundle app(std::string_view name, std::string_view bundleID);
    /// An app bundle at any path.
    FixtureBundle bundle(const uninstall::ItemPath& path, std::string_view bundleID);
    /// An app in the user's own Applications folder.
    FixtureBundle userApp(std::string_view name, std::string_view bundleID);

    /// An installer receipt in the receipts folder: "<id>.plist" with "PackageIdentifier",
    /// "PackageVersion" and, when a prefix is given, "InstallPrefixPath"; beside it "<id>.files" with
    /// one entry a line, left out when `files` is nothing. Gives the record's path.
    uninstall::ItemPath receipt(std::string_view id, std::optional<std::vector<std::string>> files,
                                std::optional<std::string> prefix = std::nullopt, std::string_view version = "1.0");
    /// The receipts of the receipts folder, read as the model reads them on a fixture Mac.
    std::vector<uninstall::Receipt> receipts() const;

    /// Adds a row to the fixture's known-apps list.
    FixtureMac& knownApp(std::string_view bundleID, std::vector<std::string> places,
                         std::string_view source = "https://example.com/uninstall");
    /// The rows added so far, as the JSON text of a known-apps resource.
    platform::Bytes knownAppsData() const;
    /// The rows added so far, checked against the fixture's roots.
    uninstall::KnownApps::Loaded knownApps() const;

    /// The identity the bundle reader makes of a bundle; fails the test when it cannot read it.
    uninstall::AppIdentity identity(const FixtureBundle& bundle) const;
    /// The installed apps as the scan of the application folders finds them now.
    uninstall::InstalledApps installed() const;
    /// A matcher over the fixture's file system (or another view of it), the apps installed now, the
    /// fixture's clock and the current user, the receipts of its receipts folder and its known-apps rows.
    uninstall::Matcher matcher(uninstall::FileSystemRef fs = nullptr) const;
    /// The state of a search for the app with that matcher, reading the matcher's file system.
    static uninstall::Matcher::Builder builder(const uninstall::Matcher& matcher, const uninstall::AppIdentity& app,
                                               const std::set<std::string>& alsoRemoving = {});

    // Items on the Mac. Paths below a Library folder are relative to it ("Preferences/x.plist").

    uninstall::ItemPath userLibrary(std::string_view below = "") const;
    uninstall::ItemPath localLibrary(std::string_view below = "") const;
    /// A file with this content; the folders above are made as needed.
    uninstall::ItemPath file(const uninstall::ItemPath& path, std::string_view text = "data",
                             std::optional<std::uint32_t> owner = std::nullopt);
    uninstall::ItemPath folder(const uninstall::ItemPath& path, std::optional<std::uint32_t> owner = std::nullopt);
    /// An XML property list with these values.
    uninstall::ItemPath plist(const uninstall::ItemPath& path, const platform::PlistDictionary& values);
    uninstall::ItemPath link(const uninstall::ItemPath& path, std::string_view target);

    // Things that launchers, browsers and the Trash keep. Ages are in days before the fixture's now.

    /// A browser's profile folder ("Default", "Profile 1", "abc.default").
    uninstall::ItemPath browserProfile(uninstall::Browser browser, std::string_view profile);
    /// A Chromium-family extension: Extensions/<id>/<version>/manifest.json with this JSON text.
    /// Gives the identifier folder.
    uninstall::ItemPath chromiumExtension(uninstall::Browser browser, std::string_view profile, std::string_view id,
                                          std::string_view version, std::string_view manifest);
    /// A Firefox extension file, extensions/<id>.xpi, in a profile.
    uninstall::ItemPath firefoxExtension(std::string_view profile, std::string_view id);
    /// A Steam app manifest with this text, steamapps/appmanifest_<appid>.acf.
    uninstall::ItemPath steamManifest(std::string_view appid, std::string_view text);
    /// A game Steam installed: the manifest with "appid", "name" and "installdir" in its "AppState"
    /// section, and the folder steamapps/common/<installdir>. Gives the manifest.
    uninstall::ItemPath steamGame(std::string_view appid, std::string_view name, std::string_view installdir);
    /// A folder in the first application folder marked as a Battle.net game by a ".build.info" file.
    uninstall::ItemPath battleNetGame(std::string_view name);
    /// JetBrains Toolbox's state file with this JSON text.
    uninstall::ItemPath toolboxState(std::string_view json);
    /// An app bundle at the top of the user's Trash; no "CFBundleName" when `bundleName` is nothing.
    uninstall::ItemPath trashedApp(std::string_view fileName, std::string_view bundleID,
                                   std::optional<std::string> bundleName = std::nullopt);
    /// The container folder ~/Library/Containers/<folder> with the container manager's metadata
    /// naming `identifier` as its owner.
    uninstall::ItemPath containerMetadata(std::string_view folder, std::string_view identifier, double age = 40);

private:
    std::shared_ptr<uninstall::MemoryFileSystem> fs_;
    uninstall::Roots roots_;
    std::vector<uninstall::KnownApps::Row> knownAppRows_;
};

} // namespace testsupport
