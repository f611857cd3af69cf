#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/text/URL.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace uninstall {

/// A request handed to the main application by a URL of its own scheme, the one form of those URLs
/// that every program of the system writes and reads:
///
///     harrowly-uninstall://app?id=<bundle identifier>          open the installed app
///     harrowly-uninstall://app?path=<path of the app>          open the app bundle (Finder's menu item)
///     harrowly-uninstall://leftovers?path=<path in a Trash>    show what a trashed app left (the Trash watcher)
///
/// The query holds exactly one item, percent-encoded; "+" is an ordinary character.
class WayIn {
public:
    struct App {
        std::string id;
        friend bool operator==(const App&, const App&) = default;
    };
    struct Path {
        ItemPath path;
        friend bool operator==(const Path&, const Path&) = default;
    };
    struct Trashed {
        ItemPath path;
        friend bool operator==(const Trashed&, const Trashed&) = default;
    };
    using Case = std::variant<App, Path, Trashed>;

    static constexpr std::string_view scheme = "harrowly-uninstall";
    /// The longest value read, in bytes once decoded: the longest path the Mac can open. Longer values
    /// are refused unread, so a request can never make the application hold a huge text.
    static constexpr std::size_t longestValue = 1023;

    static WayIn app(std::string id) { return WayIn(App{std::move(id)}); }
    static WayIn path(ItemPath path) { return WayIn(Path{std::move(path)}); }
    static WayIn trashed(ItemPath path) { return WayIn(Trashed{std::move(path)}); }

    /// The request a URL makes; nothing for every URL that is not exactly one of the three forms: another
    /// scheme (letter case included) or host, no query or more than one item, an empty or malformed
    /// value, an identifier that `IDRules::isValid` refuses, a path that is relative, holds "." or ".."
    /// parts or a NUL, or whose last part does not end with ".app" in any letter case. The URL's path,
    /// fragment, user and port are not looked at. A path loses a doubled or trailing "/"; an identifier
    /// is kept as written.
    static std::optional<WayIn> parse(const platform::URL& url);

    /// The URL of the request, which `parse` reads back as the same request.
    platform::URL url() const;

    /// The path is an app lying directly in a Trash folder: the user's (home's ".Trash"), or a volume's
    /// ".Trashes/<uid>" (where that ".Trashes" lies is not looked at). Not an app nested in a trashed
    /// folder, and never a path with "." or ".." parts.
    static bool isTrashedApp(const ItemPath& path, const Roots& roots, std::uint32_t uid);

    const Case& value() const { return value_; }

    friend bool operator==(const WayIn&, const WayIn&) = default;

private:
    explicit WayIn(Case value) : value_(std::move(value)) {}
    Case value_;
};

} // namespace uninstall
