#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/base/Bytes.h"
#include "platform/base/Error.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace uninstall {

/// Apps whose makers publish uninstall instructions naming places that no name rule would tie to
/// the app, read from "known-apps.json" in the core's resources. Every place is checked once, when
/// the list is loaded: it must lie strictly inside the user's or the local Library folder, have no
/// "." or ".." part and pass the removal safety rules. One bad row refuses the whole list, so a
/// faulty list can never point the search at anything else.
struct KnownApps {
    /// One row of the list.
    struct Row {
        /// Compared without regard to letter case.
        std::string bundleID;
        /// As written: "~/" and a path below the home folder, or an absolute path.
        std::vector<std::string> paths;
        /// The address of the maker's uninstall instructions; starts with "https://".
        std::string source;
        friend bool operator==(const Row&, const Row&) = default;
    };

    /// Why a list was refused.
    class LoadError {
    public:
        /// A row's source does not start with "https://"; carries the row's identifier.
        struct NoSource {
            std::string bundleID;
            friend bool operator==(const NoSource&, const NoSource&) = default;
        };
        /// A place breaks the rules; carries the place as written.
        struct NotAllowed {
            std::string place;
            friend bool operator==(const NotAllowed&, const NotAllowed&) = default;
        };
        /// Not a JSON array of rows with the three keys.
        struct Malformed {
            friend bool operator==(const Malformed&, const Malformed&) = default;
        };
        using Case = std::variant<NoSource, NotAllowed, Malformed>;

        LoadError(Case value) : case_(std::move(value)) {}
        static LoadError noSource(std::string bundleID) { return LoadError(NoSource{std::move(bundleID)}); }
        static LoadError notAllowed(std::string place) { return LoadError(NotAllowed{std::move(place)}); }
        static LoadError malformed() { return LoadError(Malformed{}); }

        const Case& value() const { return case_; }
        /// "noSource(com.example.tool)", "notAllowed(~/Documents/x)", "malformed".
        std::string description() const;

        friend bool operator==(const LoadError&, const LoadError&) = default;

    private:
        Case case_;
    };

    using Loaded = platform::Result<KnownApps, LoadError>;

    /// Every row, in file order.
    std::vector<Row> rows;
    /// The checked places of all rows of an app, in file order, keyed by the identifier in the form
    /// identifiers are compared in.
    std::unordered_map<std::string, std::vector<ItemPath>> resolved;

    /// No rows: the list before loading, and whenever loading fails.
    static const KnownApps& empty();
    /// The list shipped in the core's resources; `empty()` when the resource is missing or cannot be read.
    static Loaded loadResource(const Roots& roots);
    /// The rows of a JSON list checked against the roots.
    static Loaded decode(const platform::Bytes& data, const Roots& roots);

    /// The source of the first row for the app.
    std::optional<std::string> source(std::string_view bundleID) const;
    /// The app's checked places; empty when it has none.
    const std::vector<ItemPath>& paths(std::string_view bundleID) const;

    friend bool operator==(const KnownApps&, const KnownApps&) = default;
};

/// An object with "bundleID", "paths" and "source", all required.
void to_json(platform::JSON& json, const KnownApps::Row& row);
void from_json(const platform::JSON& json, KnownApps::Row& row);

} // namespace uninstall

template <>
struct std::hash<uninstall::KnownApps::Row> {
    std::size_t operator()(const uninstall::KnownApps::Row& row) const noexcept;
};
