#include "UninstallCore/catalog/BundleReader.h"

#include "UninstallCore/browsers/WebApps.h"
#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/catalog/MachO.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/FileNames.h"
#include "platform/text/TextValues.h"
#include "platform/text/Unicode.h"

#include <array>
#include <cctype>
#include <string_view>

namespace uninstall {

using platform::PlistDictionary;
namespace unicode = platform::unicode;
namespace texts = platform::texts;

namespace {

/// The places below a bundle where nested bundles live, searched in this order.
const std::array<std::vector<std::string>, 11>& nestedPlaces()
{
    static const std::array<std::vector<std::string>, 11> places{{
        {"Contents", "Library", "LoginItems"},
        {"Contents", "XPCServices"},
        {"Contents", "PlugIns"},
        {"Contents", "Extensions"},
        {"Contents", "Library", "SystemExtensions"},
        {"Contents", "Frameworks"},
        {"Contents", "Helpers"},
        {"Contents", "MacOS"},
        {"Contents", "Library", "QuickLook"},
        {"Contents", "Library", "Spotlight"},
        {"Contents", "Library", "Automator"},
    }};
    return places;
}

bool isNestedBundleName(std::string_view name)
{
    static constexpr std::string_view extensions[] = {"app",    "appex",  "xpc",    "systemextension", "qlgenerator",
                                                      "mdimporter", "plugin", "bundle", "action"};
    const std::string extension = unicode::lowercased(platform::pathExtension(name));
    for (auto known : extensions)
        if (extension == known)
            return true;
    return false;
}

/// Nested bundles go no deeper than four levels below the app.
constexpr int deepestNestedScan = 3;

std::optional<std::string> text(const PlistDictionary& info, const std::string& key)
{
    const std::string* value = platform::plist::string(info, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

/// A bundle's identifier: nothing for an empty one.
std::optional<std::string> nonEmptyIdentifier(const PlistDictionary& info)
{
    auto identifier = bundleIdentifier(info);
    if (identifier && identifier->empty())
        return std::nullopt;
    return identifier;
}

struct NestedScan {
    const FileSystem& fs;
    std::vector<std::string> candidates;
    std::vector<std::string> systemExtensions;

    void scan(const ItemPath& bundle, int depth)
    {
        if (depth > deepestNestedScan)
            return;
        for (const auto& place : nestedPlaces()) {
            for (const Node& child : fs.children(bundle.appending(place))) {
                const std::string name = child.path.name();
                if (!child.isFolder() || !isNestedBundleName(name))
                    continue;
                auto info = fs.plist(child.path.appending("Contents").appending("Info.plist"));
                if (!info)
                    info = fs.plist(child.path.appending("Resources").appending("Info.plist"));
                if (info) {
                    if (auto identifier = nonEmptyIdentifier(*info)) {
                        if (name.ends_with(".systemextension"))
                            systemExtensions.push_back(*identifier);
                        candidates.push_back(std::move(*identifier));
                    }
                }
                scan(child.path, depth + 1);
            }
        }
    }
};

/// "com.example.app" gives "com.example."; a one-part identifier gives ".".
std::string familyOf(const std::string& lowerID)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= lowerID.size()) {
        const auto dot = std::min(lowerID.find('.', start), lowerID.size());
        if (dot > start)
            parts.push_back(std::string_view(lowerID).substr(start, dot - start));
        start = dot + 1;
    }
    std::string family;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0)
            family += '.';
        family.append(parts[i]);
    }
    family += '.';
    return family;
}

/// The candidates that belong to the app: not its own identifier, not Apple's, valid, and under
/// the app's identifier or its family (the identifier without its last part). Sorted, no duplicates.
std::vector<std::string> nestedIdentifiers(const std::vector<std::string>& candidates, const std::string& bundleID)
{
    const std::string id = unicode::lowercased(bundleID);
    const std::string below = id + ".";
    const std::string family = familyOf(id);
    std::vector<std::string> taken;
    for (const auto& candidate : candidates) {
        const std::string lower = unicode::lowercased(candidate);
        if (lower == id || lower.starts_with("com.apple.") || !IDRules::isValid(candidate))
            continue;
        if (!lower.starts_with(below) && !lower.starts_with(family))
            continue;
        if (std::find(taken.begin(), taken.end(), candidate) == taken.end())
            taken.push_back(candidate);
    }
    texts::sortAscending(taken);
    return taken;
}

/// The name without each ".app" that ends a word: "My.app Tools.app" gives "My Tools", while the
/// ".app" that begins "My.apple" is part of the name.
std::string nameWithoutAppSuffix(std::string name)
{
    for (auto at = name.find(".app"); at != std::string::npos; at = name.find(".app", at)) {
        if (at + 4 < name.size() && std::isalnum(static_cast<unsigned char>(name[at + 4])))
            at += 4;
        else
            name.erase(at, 4);
    }
    return name;
}

} // namespace

std::optional<PlistDictionary> BundleReader::infoPlist(const ItemPath& bundle) const
{
    if (auto info = fs->plist(bundle.appending("Contents").appending("Info.plist")))
        return info;
    return fs->plist(bundle.appending("Info.plist"));
}

std::optional<ItemPath> BundleReader::wrappedApp(const ItemPath& bundle) const
{
    for (const Node& child : fs->children(bundle.appending("Wrapper")))
        if (child.isFolder() && child.path.name().ends_with(".app"))
            return child.path;
    return std::nullopt;
}

std::optional<AppIdentity> BundleReader::read(const ItemPath& bundle) const
{
    // Contents/Info.plist is read first: when it reads, it exists, so the bundle is no iPhone wrapper
    // and has a Contents folder.
    const ItemPath contents = bundle.appending("Contents");
    const ItemPath contentsInfo = contents.appending("Info.plist");
    auto info = fs->plist(contentsInfo);
    const bool infoInContents = info.has_value();
    if (!info) {
        const auto inner = fs->exists(contentsInfo) ? std::nullopt : wrappedApp(bundle);
        if (auto app = inner ? read(*inner) : std::nullopt) {
            app->path = bundle;
            app->source = AppSource::iPhone;
            const auto node = fs->node(bundle);
            app->ownedByRoot = node && node->owner == 0;
            if (node)
                app->modified = node->modified;
            return app;
        }
        info = fs->plist(bundle.appending("Info.plist"));
    }
    if (!info)
        return std::nullopt;
    auto bundleID = nonEmptyIdentifier(*info);
    if (!bundleID)
        return std::nullopt;

    AppIdentity app;
    app.path = bundle;
    const auto node = fs->node(bundle);
    app.signature = signatures->facts(bundle);
    app.executable = text(*info, "CFBundleExecutable");

    NestedScan nested{*fs, {}, {}};
    nested.scan(bundle, 0);
    for (const char* folder : {"LaunchAgents", "LaunchDaemons"}) {
        for (const Node& child : fs->children(bundle.appending({"Contents", "Library", folder}))) {
            if (!child.path.name().ends_with(".plist"))
                continue;
            if (const auto job = fs->plist(child.path))
                if (auto label = text(*job, "Label"))
                    nested.candidates.push_back(std::move(*label));
        }
    }
    for (const Node& child : fs->children(bundle.appending({"Contents", "Library", "LaunchServices"}))) {
        app.helperTools.push_back(child.path.name());
        nested.candidates.push_back(child.path.name());
    }
    app.nestedIDs = nestedIdentifiers(nested.candidates, *bundleID);

    if (fs->exists(bundle.appending({"Contents", "_MASReceipt", "receipt"})))
        app.source = AppSource::appStore;
    else if (bundle.isInside(roots.system) || app.signature.isApple ||
             std::any_of(roots.systemApplications.begin(), roots.systemApplications.end(),
                         [&](const ItemPath& folder) { return bundle.isInside(folder); }))
        app.source = AppSource::apple;
    else if (const auto parts = bundle.parts(); std::find(parts.begin(), parts.end(), "Setapp") != parts.end())
        app.source = AppSource::otherStore;
    else
        app.source = AppSource::other;

    // The executable's name comes from the bundle's own Info.plist: only a name inside the executable
    // folder is read, never a path that leads out of the bundle.
    if (app.executable && isItemName(*app.executable)) {
        const ItemPath executable = infoInContents || fs->exists(contents)
                                        ? contents.appending("MacOS").appending(*app.executable)
                                        : bundle.appending(*app.executable);
        app.architectures = MachO::architectures(fs->read(executable, MachO::headerLimit).value_or(platform::Bytes{}));
    }

    app.name = text(*info, "CFBundleName").value_or(nameWithoutAppSuffix(bundle.name()));
    app.displayName = text(*info, "CFBundleDisplayName");
    app.version = text(*info, "CFBundleShortVersionString");
    app.build = text(*info, "CFBundleVersion");
    app.feedURL = text(*info, "SUFeedURL");
    app.minimumSystem = text(*info, "LSMinimumSystemVersion");
    app.copyright = text(*info, "NSHumanReadableCopyright");
    app.edKey = text(*info, "SUPublicEDKey");

    texts::sortAscending(app.helperTools);
    texts::sortAscending(nested.systemExtensions);
    app.systemExtensions = std::move(nested.systemExtensions);

    app.ownedByRoot = node && node->owner == 0;
    app.modified = node ? node->modified : platform::Date::distantPast();
    app.webApp = WebApps::read(*info, *bundleID);
    app.bundleID = std::move(*bundleID);
    return app;
}

std::optional<BundleReader::Version> BundleReader::version(const ItemPath& bundle) const
{
    if (!fs->exists(bundle))
        return std::nullopt;
    std::optional<PlistDictionary> info;
    if (!fs->exists(bundle.appending("Contents").appending("Info.plist")))
        if (const auto inner = wrappedApp(bundle))
            info = infoPlist(*inner);
    if (!info)
        info = infoPlist(bundle);
    if (!info)
        return Version{};
    return Version{text(*info, "CFBundleShortVersionString"), text(*info, "CFBundleVersion")};
}

} // namespace uninstall
