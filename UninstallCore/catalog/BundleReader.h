#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/signatures/SignatureReading.h"
#include "platform/plist/Plist.h"

#include <optional>
#include <string>

namespace uninstall {

/// Turns one app bundle into an `AppIdentity`, reading only through a `FileSystem` and a
/// `SignatureReading`, so that real bundles and fixture bundles read alike. Keeps no state: each call
/// reads afresh, and calls may run on several threads at once as far as `fs` and `signatures` allow.
///
/// A read is bounded: the Info.plist up to 4 MiB, the executable's first 4,096 bytes, nested bundles
/// in eleven places per bundle down to four levels (entered only through bundle folders), and the
/// two launchd folders and the helper-tool folder listed once each.
struct BundleReader {
    FileSystemRef fs;
    SignatureReadingRef signatures;
    /// Only `systemApplications` and `system` are used, to tell Apple's own apps.
    Roots roots;

    struct Version {
        std::optional<std::string> version;
        std::optional<std::string> build;
        friend bool operator==(const Version&, const Version&) = default;
    };

    /// The identity of the bundle at `bundle`; nothing exactly when it has no Info.plist dictionary
    /// (at Contents/Info.plist or directly in the bundle) or no non-empty text "CFBundleIdentifier".
    /// Everything else degrades to absent values: a key of the wrong type is absent, an unreadable
    /// nested bundle is passed over, an unreadable executable gives no architectures. A folder without
    /// Contents/Info.plist whose Wrapper folder holds an app is read as that wrapped iPhone app.
    std::optional<AppIdentity> read(const ItemPath& bundle) const;

    /// Only "CFBundleShortVersionString" and "CFBundleVersion" (of the wrapped app for an iPhone app):
    /// nothing when nothing is at the path, two nones when no Info.plist can be read.
    std::optional<Version> version(const ItemPath& bundle) const;

    /// Contents/Info.plist, else Info.plist directly in the bundle; nothing when neither is a
    /// property-list dictionary of at most 4 MiB.
    std::optional<platform::PlistDictionary> infoPlist(const ItemPath& bundle) const;

private:
    /// The first folder ending in ".app" in the bundle's Wrapper folder.
    std::optional<ItemPath> wrappedApp(const ItemPath& bundle) const;
    /// The iPhone app in the bundle's Wrapper folder, read as the bundle; nothing when the bundle has
    /// a Contents/Info.plist or no wrapped app reads.
    std::optional<AppIdentity> readWrapped(const ItemPath& bundle) const;
};

} // namespace uninstall
