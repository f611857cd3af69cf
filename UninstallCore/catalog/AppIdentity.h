#pragma once

#include "UninstallCore/browsers/WebApp.h"
#include "UninstallCore/catalog/AppSource.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/signatures/SignatureFacts.h"
#include "platform/json/JSONFwd.h"
#include "platform/time/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// Everything the uninstaller knows of one app: read once from its bundle by `BundleReader`, or made
/// by hand for things removed like apps (browser extensions, games, placeholders). A plain value that
/// never refers back to the disk; identified by its path.
struct AppIdentity {
    /// The bundle; for a wrapped iPhone app, the outer wrapper bundle.
    ItemPath path;
    /// As the bundle writes it; never empty for a read bundle. Compare it lower-cased.
    std::string bundleID;
    /// The bundle name, or the bundle's file name without ".app".
    std::string name;
    std::optional<std::string> displayName;
    /// The file name of the main executable.
    std::optional<std::string> executable;
    /// The short version text.
    std::optional<std::string> version;
    std::optional<std::string> build;
    SignatureFacts signature;
    /// Identifiers declared inside the bundle that belong to the app: nested bundles, launchd job
    /// labels, helper tools. A read bundle gives them sorted and without duplicates.
    std::vector<std::string> nestedIDs;
    /// Names of the privileged helper tools the bundle ships; sorted when read.
    std::vector<std::string> helperTools;
    /// Identifiers of the system extensions inside the bundle; sorted when read.
    std::vector<std::string> systemExtensions;
    AppSource source = AppSource::other;
    /// Of the main executable, in header order: "arm64", "x86_64", "i386", "arm", "ppc", "ppc64", "other".
    std::vector<std::string> architectures;
    /// The bundle folder belongs to user id 0.
    bool ownedByRoot = false;
    /// The bundle folder's modification time; the distant past when it could not be read.
    platform::Date modified = platform::Date::distantPast();
    /// The address of the app's update feed.
    std::optional<std::string> feedURL;
    std::optional<std::string> minimumSystem;
    std::optional<std::string> copyright;
    /// The public EdDSA key of the app's update feed.
    std::optional<std::string> edKey;
    /// Present exactly when the app is a web app.
    std::optional<WebApp> webApp;

    const ItemPath& id() const { return path; }

    /// Signed by Apple, or Apple's own by source.
    bool isApple() const { return signature.isApple || source == AppSource::apple; }
    const std::optional<std::string>& teamID() const { return signature.teamID; }
    /// The display name when present, else the name.
    const std::string& title() const { return displayName ? *displayName : name; }
    /// The names the app goes by: name, display name and executable, without empty texts or exact
    /// duplicates, in ascending text order (so "Foo" and an executable "foo" are both listed).
    std::vector<std::string> names() const;
    /// The application groups the app may be treated as owning. Only a signed app with a team owns
    /// groups: those of its own team, and "group." groups named after its identifier or a nested
    /// one (any "group." group for an App Store app); never a group naming "com.apple". In signature
    /// order, as the signature writes them.
    std::vector<std::string> groupIDs() const;

    /// All twenty fields; texts by canonical equivalence, dates exactly.
    friend bool operator==(const AppIdentity& a, const AppIdentity& b);
    std::size_t hash() const;
};

/// An object keyed by field name. Optional fields are written only when present and may be missing;
/// every other key is required (keyNotFound or typeMismatch otherwise), with no default filled in.
void to_json(platform::JSON& json, const AppIdentity& app);
void from_json(const platform::JSON& json, AppIdentity& app);

} // namespace uninstall

template <>
struct std::hash<uninstall::AppIdentity> {
    std::size_t operator()(const uninstall::AppIdentity& app) const noexcept { return app.hash(); }
};
