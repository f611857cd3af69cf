#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// One installed package as the system's package database records it. A receipt names items an
/// installer put anywhere on the disk, also outside the places the rest of the search visits.
struct Receipt {
    /// The package identifier.
    std::string id;
    /// Empty when unknown.
    std::string version;
    /// The folder the package was installed into; the listed files are relative to it.
    ItemPath prefix;
    /// The listed items relative to `prefix`, in the receipt's order, without empty lines. Receipts
    /// list shared folders too ("." or "usr/local/bin"): whatever they name is judged by the safety
    /// rules before anything moves.
    std::vector<std::string> files;
    /// The receipt's own record file, when known.
    std::optional<ItemPath> path;

    /// Each listed item below `prefix`, "." and ".." resolved as text without rising above "/", in
    /// the order of `files`.
    std::vector<ItemPath> paths() const;

    friend bool operator==(const Receipt&, const Receipt&) = default;
};

/// An object with "id", "version", "prefix", "files" and, when present, "path".
void to_json(platform::JSON& json, const Receipt& receipt);
void from_json(const platform::JSON& json, Receipt& receipt);

} // namespace uninstall

template <>
struct std::hash<uninstall::Receipt> {
    std::size_t operator()(const uninstall::Receipt& receipt) const noexcept;
};
