#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/updates/AppcastItem.h"
#include "UninstallCore/updates/UpdateRoute.h"
#include "platform/time/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

/// One available update of one installed app (or of macOS), found by an update check. Identified by
/// the app's path: a report holds at most one finding per app.
struct UpdateFinding {
    enum class Source : std::uint8_t {
#define UPDATE_SOURCE(name, text) name,
#include "UninstallCore/updates/UpdateSource.def"
#undef UPDATE_SOURCE
    };
    /// What the user has to do outside this app for a route it cannot finish itself.
    enum class Note : std::uint8_t { appStore, openApp, terminal, softwareUpdate };

    /// The installed app; for a macOS update, `SystemUpdate::macOSApp()`.
    AppIdentity app;
    Source source = Source::feed;
    /// The offered version as shown to the user.
    std::string version;
    /// The installed version as shown to the user.
    std::string from;
    std::optional<platform::Date> date;
    /// Download size in bytes.
    std::optional<std::int64_t> size;
    /// A link to the release notes (update feed) or the notes themselves (App Store).
    std::optional<std::string> notes;
    UpdateRoute::Route route = UpdateRoute::OpenApp{};
    /// The feed item chosen (update feeds only).
    std::optional<AppcastItem> offered;

    /// What a finding holds besides its app, source and version, each part optional.
    struct Details {
        std::optional<platform::Date> date{};
        std::optional<std::int64_t> size{};
        std::optional<std::string> notes{};
        UpdateRoute::Route route = UpdateRoute::OpenApp{};
        std::optional<AppcastItem> offered{};
        /// Left out: the app's version, or "" when it has none.
        std::optional<std::string> from{};
    };

    static UpdateFinding make(AppIdentity app, Source source, std::string version, Details details);

    const ItemPath& id() const { return app.path; }
    /// By the route: none for `Install` and `Brew`.
    std::optional<Note> note() const;

    friend bool operator==(const UpdateFinding&, const UpdateFinding&) = default;
    std::size_t hash() const;
};

/// "feed", "appStore", "brew", "macOS".
std::string_view rawValue(UpdateFinding::Source source);
/// Exactly one of the four text forms, letter case included; nothing for any other text.
std::optional<UpdateFinding::Source> updateSourceNamed(std::string_view raw);

} // namespace uninstall

template <>
struct std::hash<uninstall::UpdateFinding> {
    std::size_t operator()(const uninstall::UpdateFinding& finding) const noexcept { return finding.hash(); }
};
