/*
 * Builds a make-believe Mac in a MemoryFileSystem and points the uninstaller's own readers, scan
 * and matcher at it. FixtureMac shares its file system pointer with each FixtureBundle it hands
 * out, so apps, nested bundles, receipts and launcher or browser files land in one tree. Builders
 * write at once, while the reading methods make their readers anew and look at the tree as it is
 * during the call, so a test lays out its items first and asks for identities or a matcher
 * afterwards. Known-app rows are the exception: they are kept in a list and turned into JSON on
 * demand.
 */
#include "testsupport/mac/FixtureMac.h"

#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "platform/json/JSON.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace testsupport {

using platform::Bytes;
using uninstall::ItemPath;

namespace {

std::uint32_t cpuType(const std::string& architecture)
{
    // The 64-bit names carry their 32-bit number with 0x01000000 added: "i386" is 7 and "x86_64"
    // is 0x01000007.
    static const std::map<std::string, std::uint32_t> types{
        {"i386", 7}, {"arm", 12}, {"ppc", 18}, {"x86_64", 0x01000007}, {"arm64", 0x0100000C}, {"ppc64", 0x01000012},
    };
    const auto found = types.find(architecture);
    // An unlisted or misspelt name does not fail the test; it gives 0xFF, a number no name in the
    // table has.
    return found == types.end() ? 0xFF : found->second;
}

} // namespace

// One name gives 32 bytes, the length of a 64-bit Mach-O header; two names give 8 + 2 * 20 = 48.
// An empty list takes the fat path as well and yields just the magic and a count of zero, 8 bytes.
Bytes machOHeader(const std::vector<std::string>& architectures)
{
    Bytes bytes;
    if (architectures.size() == 1) {
        putLittle(bytes, 0xFEEDFACF);
        putLittle(bytes, cpuType(architectures.front()));
        bytes.resize(32, 0);
        return bytes;
    }
    // Fat headers are big-endian whatever architectures they list, unlike the thin header above.
    putBig(bytes, 0xCAFEBABE);
    putBig(bytes, static_cast<std::uint32_t>(architectures.size()));
    for (const auto& architecture : architectures) {
        putBig(bytes, cpuType(architecture));
        bytes.resize(bytes.size() + 16, 0); // subtype, offset, size, alignment
    }
    return bytes;
}

// The Info.plist exists as soon as the handle does. A second handle on the same path starts from
// the identifier alone, so its first write drops the keys set through the other one.
FixtureBundle::FixtureBundle(std::shared_ptr<uninstall::MemoryFileSystem> fs, ItemPath path, std::string_view bundleID)
    : fs_(std::move(fs)), path_(std::move(path))
{
    info_["CFBundleIdentifier"] = std::string(bundleID);
    writeInfo();
}

void FixtureBundle::writeInfo() { fs_->addPlist(path_.appending("Contents").appending("Info.plist").string(), info_); }

FixtureBundle& FixtureBundle::info(const std::string& key, platform::PlistValue value)
{
    info_[key] = std::move(value);
    writeInfo();
    return *this;
}

// The reader from FixtureMac::signatures is a SidecarSignatures too, so taking the place from that
// class keeps writer and reader on the same file. The text goes in unchecked, so a test can write
// malformed JSON.
FixtureBundle& FixtureBundle::signature(std::string_view json)
{
    fs_->addFile(uninstall::SidecarSignatures::sidecar(path_).string(), json);
    return *this;
}

FixtureBundle& FixtureBundle::executable(std::string_view name, const std::vector<std::string>& architectures)
{
    // The key and the file get the same name, so a reader that follows "CFBundleExecutable"
    // arrives at the header written next.
    info("CFBundleExecutable", std::string(name));
    fs_->addFile(path_.appending("Contents").appending("MacOS").appending(name), machOHeader(architectures));
    return *this;
}

// The new handle shares the file system but keeps its own Info.plist values, so later changes to
// it leave the outer bundle's plist alone. The place may span several folders, as in
// "Contents/Library/LoginItems".
FixtureBundle FixtureBundle::nested(std::string_view place, std::string_view name, std::string_view bundleID)
{
    return FixtureBundle(fs_, path_.appending(place).appending(name), bundleID);
}

FixtureBundle FixtureBundle::loginItem(std::string_view name, std::string_view bundleID)
{
    return nested("Contents/Library/LoginItems", std::string(name) + ".app", bundleID);
}

// The job holds its label and nothing else. A test that needs more keys writes the file with
// FixtureMac::plist.
FixtureBundle& FixtureBundle::launchAgent(std::string_view label)
{
    fs_->addPlist(path_.appending({"Contents", "Library", "LaunchAgents", std::string(label) + ".plist"}).string(),
                  {{"Label", std::string(label)}});
    return *this;
}

FixtureBundle& FixtureBundle::launchDaemon(std::string_view label)
{
    fs_->addPlist(path_.appending({"Contents", "Library", "LaunchDaemons", std::string(label) + ".plist"}).string(),
                  {{"Label", std::string(label)}});
    return *this;
}

FixtureBundle& FixtureBundle::helperTool(std::string_view name)
{
    fs_->addFile(path_.appending({"Contents", "Library", "LaunchServices"}).appending(name).string(), "tool");
    return *this;
}

FixtureBundle& FixtureBundle::appStoreReceipt()
{
    fs_->addFile(path_.appending({"Contents", "_MASReceipt", "receipt"}).string(), "receipt");
    return *this;
}

FixtureBundle FixtureBundle::appExtension(std::string_view name, std::string_view bundleID,
                                          std::string_view extensionPoint)
{
    auto extension = nested("Contents/PlugIns", std::string(name) + ".appex", bundleID);
    // The returned handle remembers this dictionary. Setting "NSExtension" again replaces it
    // whole, extension point included.
    extension.info("NSExtension",
                   platform::PlistDictionary{{"NSExtensionPointIdentifier", std::string(extensionPoint)}});
    return extension;
}

FixtureBundle FixtureBundle::systemExtension(std::string_view bundleID)
{
    return nested("Contents/Library/SystemExtensions", std::string(bundleID) + ".systemextension", bundleID);
}

// The clock is handed to the file system, and matcher() reads it back from there, so the dates of
// items and the search share one now.
FixtureMac::FixtureMac(std::string_view base, platform::Date now)
    : fs_(std::make_shared<uninstall::MemoryFileSystem>(now)), roots_(uninstall::Roots::under(ItemPath(base)))
{
}

uninstall::SignatureReadingRef FixtureMac::signatures() const
{
    return std::make_shared<uninstall::SidecarSignatures>(fs_);
}

uninstall::BundleReader FixtureMac::reader() const { return uninstall::BundleReader{fs_, signatures(), roots_}; }

FixtureBundle FixtureMac::app(std::string_view name, std::string_view bundleID)
{
    return bundle(roots_.applications.front().appending(std::string(name) + ".app"), bundleID);
}

FixtureBundle FixtureMac::userApp(std::string_view name, std::string_view bundleID)
{
    // The last application folder counts as the user's own, while app() takes the first. Both rely
    // on the order of the roots and on the list not being empty.
    return bundle(roots_.applications.back().appending(std::string(name) + ".app"), bundleID);
}

FixtureBundle FixtureMac::bundle(const ItemPath& path, std::string_view bundleID)
{
    return FixtureBundle(fs_, path, bundleID);
}

ItemPath FixtureMac::receipt(std::string_view id, std::optional<std::vector<std::string>> files,
                             std::optional<std::string> prefix, std::string_view version)
{
    platform::PlistDictionary record{{"PackageIdentifier", std::string(id)}, {"PackageVersion", std::string(version)}};
    if (prefix)
        record["InstallPrefixPath"] = *prefix;
    const ItemPath path = roots_.receipts.appending(std::string(id) + ".plist");
    fs_->addPlist(path.string(), record);
    // No list and an empty list differ: the first writes no ".files" at all, the second writes one
    // without bytes. The entries "a" and "b" become "a\nb\n", with a line end after the last one
    // too.
    if (files) {
        std::string list;
        for (const auto& entry : *files) {
            list += entry;
            list += '\n';
        }
        fs_->addFile(roots_.receipts.appending(std::string(id) + ".files").string(), list);
    }
    return path;
}

std::vector<uninstall::Receipt> FixtureMac::receipts() const
{
    return uninstall::FixtureReceipts{fs_, roots_.receipts}.load();
}

// Nothing is checked here. A row that is refused shows up only when knownApps() decodes the list.
FixtureMac& FixtureMac::knownApp(std::string_view bundleID, std::vector<std::string> places, std::string_view source)
{
    knownAppRows_.push_back({std::string(bundleID), std::move(places), std::string(source)});
    return *this;
}

platform::Bytes FixtureMac::knownAppsData() const { return platform::bytesOf(platform::encodeJSON(knownAppRows_)); }

// The rows travel through their JSON text instead of being handed over directly, so they pass the
// same decoding as a known-apps resource.
uninstall::KnownApps::Loaded FixtureMac::knownApps() const
{
    return uninstall::KnownApps::decode(knownAppsData(), roots_);
}

uninstall::AppIdentity FixtureMac::identity(const FixtureBundle& bundle) const
{
    auto app = reader().read(bundle.path());
    // EXPECT_TRUE records the failure but lets the test run on, so the caller then gets a default
    // identity.
    EXPECT_TRUE(app) << "the bundle at " << bundle.path().string() << " cannot be read";
    return app.value_or(uninstall::AppIdentity{});
}

uninstall::InstalledApps FixtureMac::installed() const
{
    return uninstall::InstalledApps::scan(roots_, *fs_, reader());
}

// Apps, receipts and known-app rows are gathered during this call, so add them before asking for
// the matcher. A file system passed in replaces only the one the matcher searches; the apps, the
// receipts and the clock still come from the fixture's own.
uninstall::Matcher FixtureMac::matcher(uninstall::FileSystemRef fs) const
{
    auto known = knownApps();
    EXPECT_TRUE(known.ok()) << "the known-apps rows are refused: " << (known.ok() ? "" : known.error().description());
    // Refused rows have already failed the test above; the empty list merely lets the matcher be
    // built.
    return uninstall::Matcher(fs ? std::move(fs) : fs_, roots_, installed(), fs_->now(), platform::process::userID(),
                              receipts(), known.ok() ? std::move(known).value() : uninstall::KnownApps::empty(), true);
}

uninstall::Matcher::Builder FixtureMac::builder(const uninstall::Matcher& matcher, const uninstall::AppIdentity& app,
                                                const std::set<std::string>& alsoRemoving)
{
    // Taking the file system from the matcher keeps the search on the same view when matcher() was
    // given another one.
    return uninstall::Matcher::Builder(matcher, app, alsoRemoving, matcher.fs());
}

ItemPath FixtureMac::userLibrary(std::string_view below) const { return roots_.homeLibrary().appending(below); }

ItemPath FixtureMac::localLibrary(std::string_view below) const { return roots_.localLibrary.appending(below); }

ItemPath FixtureMac::file(const ItemPath& path, std::string_view text, std::optional<std::uint32_t> owner)
{
    return fs_->addFile(path, platform::bytesOf(text), owner);
}

ItemPath FixtureMac::folder(const ItemPath& path, std::optional<std::uint32_t> owner)
{
    return fs_->addFolder(path.string(), owner);
}

ItemPath FixtureMac::plist(const ItemPath& path, const platform::PlistDictionary& values)
{
    fs_->addPlist(path.string(), values);
    return path;
}

ItemPath FixtureMac::link(const ItemPath& path, std::string_view target) { return fs_->addLink(path.string(), target); }

ItemPath FixtureMac::browserProfile(uninstall::Browser browser, std::string_view profile)
{
    const ItemPath base =
        roots_.homeLibrary().appending("Application Support").appending(uninstall::profileFolder(browser));
    return fs_->addFolder(base.appending(profile).string());
}

ItemPath FixtureMac::chromiumExtension(uninstall::Browser browser, std::string_view profile, std::string_view id,
                                       std::string_view version, std::string_view manifest)
{
    // The version is not part of the result, so two versions of one identifier give the same path,
    // with a folder for each inside it.
    const ItemPath folder = browserProfile(browser, profile).appending("Extensions").appending(id);
    fs_->addFile(folder.appending(version).appending("manifest.json"), platform::bytesOf(manifest));
    return folder;
}

ItemPath FixtureMac::firefoxExtension(std::string_view profile, std::string_view id)
{
    const ItemPath folder = browserProfile(uninstall::Browser::firefox, profile).appending("extensions");
    // These two letters open a ZIP archive, the format of an .xpi, but there is no archive behind
    // them to unpack.
    return fs_->addFile(folder.appending(std::string(id) + ".xpi"), platform::bytesOf("PK"));
}

ItemPath FixtureMac::steamManifest(std::string_view appid, std::string_view text)
{
    const ItemPath steamapps =
        roots_.homeLibrary().appending(std::vector<std::string>{"Application Support", "Steam", "steamapps"});
    return fs_->addFile(steamapps.appending("appmanifest_" + std::string(appid) + ".acf"), platform::bytesOf(text));
}

ItemPath FixtureMac::steamGame(std::string_view appid, std::string_view name, std::string_view installdir)
{
    // The values are put between the quotes as they are, without escaping, so names should hold no
    // quotes or backslashes.
    const std::string text = "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::string(appid) + "\"\n\t\"name\"\t\t\"" +
                             std::string(name) + "\"\n\t\"installdir\"\t\t\"" + std::string(installdir) + "\"\n}\n";
    const ItemPath manifest = steamManifest(appid, text);
    // The manifest's parent is the steamapps folder, so the game lies beside its manifest under
    // the same "installdir" the text names. Writing a file is what brings the game's folder into
    // being.
    fs_->addFile(manifest.parent().appending("common").appending(installdir).appending("game.bin"),
                 platform::bytesOf("game"));
    return manifest;
}

ItemPath FixtureMac::battleNetGame(std::string_view name)
{
    // The name is used as given, without the ".app" that app() adds.
    const ItemPath folder = roots_.applications.front().appending(name);
    fs_->addFile(folder.appending(".build.info"), platform::bytesOf("Branch!STRING:0"));
    return folder;
}

ItemPath FixtureMac::toolboxState(std::string_view json)
{
    const ItemPath path = roots_.homeLibrary().appending(
        std::vector<std::string>{"Application Support", "JetBrains", "Toolbox", "state.json"});
    return fs_->addFile(path, platform::bytesOf(json));
}

ItemPath FixtureMac::trashedApp(std::string_view fileName, std::string_view bundleID,
                                std::optional<std::string> bundleName)
{
    // The file name is whole, extension included, and may differ from the bundle name, as it does
    // for an item renamed in the Trash.
    const ItemPath app = roots_.trash().appending(fileName);
    platform::PlistDictionary info{{"CFBundleIdentifier", std::string(bundleID)}};
    if (bundleName)
        info["CFBundleName"] = *bundleName;
    fs_->addPlist(app.appending(std::vector<std::string>{"Contents", "Info.plist"}).string(), info);
    return app;
}

ItemPath FixtureMac::containerMetadata(std::string_view folder, std::string_view identifier, double age)
{
    const ItemPath container = roots_.homeLibrary().appending("Containers").appending(folder);
    // The folder and its metadata get the same age. Folder name and identifier are separate
    // arguments, so a test can have a container whose name does not tell its owner.
    fs_->addFolder(container.string(), std::nullopt, age);
    fs_->addPlist(container.appending(".com.apple.containermanagerd.metadata.plist").string(),
                  {{"MCMMetadataIdentifier", std::string(identifier)}}, age);
    return container;
}

} // namespace testsupport
