#pragma once

#include "platform/json/JSONFwd.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// An absolute path held as one normalised text: a leading "/", no empty parts, no trailing "/"
/// but for the root. "." and ".." stay as written and the text keeps the Unicode form it came in;
/// equality, hashing and order treat canonically equivalent texts as the same path.
class ItemPath {
public:
    /// The root, "/".
    ItemPath();
    /// Splits the text at every "/", drops empty parts and joins the rest below "/".
    explicit ItemPath(std::string_view text);

    const std::string& string() const { return text_; }
    const std::string& description() const { return text_; }
    bool isRoot() const { return text_.size() == 1; }
    /// "/" for the root, else the last part.
    std::string name() const;
    /// The root for the root and for a path of one part.
    ItemPath parent() const;
    /// The number of parts; 0 for the root.
    int depth() const;
    std::vector<std::string> parts() const;
    /// The text lower-cased with the locale-independent Unicode mapping.
    ItemPath lowercased() const;
    /// A "file://" URL of the path, each byte outside the unreserved set percent-encoded.
    std::string url() const;

    /// The path with one name below it; a name holding "/" or empty is split and normalised.
    ItemPath appending(std::string_view name) const;
    ItemPath appending(const std::vector<std::string>& names) const;

    /// Strictly below the folder.
    bool isInside(const ItemPath& folder) const;
    bool isSameOrInside(const ItemPath& folder) const;
    /// The parts below the folder; nothing unless the path is inside it.
    std::optional<std::vector<std::string>> partsBelow(const ItemPath& folder) const;
    /// "." and ".." resolved as text, never rising above "/".
    ItemPath resolvingDots() const;

    friend bool operator==(const ItemPath& a, const ItemPath& b);
    friend std::strong_ordering operator<=>(const ItemPath& a, const ItemPath& b);

    std::size_t hash() const;

private:
    struct Normalised {};
    ItemPath(std::string text, Normalised);
    /// The canonical composition used for comparing; the stored text itself when it is already composed.
    std::string comparable() const;

    std::string text_;
    bool composed_ = true;
};

/// True when the text has a "." or ".." part reached through a "/".
bool hasDotParts(std::string_view text);
/// The start count plus the number of "/" bytes in the text.
int countSlashes(std::string_view text, int from = 0);
/// True when the text holds no "/" (the empty text included).
bool isPlainName(std::string_view text);
/// True when the text names one item inside a folder: not empty, no "/", neither "." nor "..". A name
/// read from outside is checked with this before it is appended to a folder's path.
bool isItemName(std::string_view text);

void to_json(platform::JSON& json, const ItemPath& path);
void from_json(const platform::JSON& json, ItemPath& path);

} // namespace uninstall

template <>
struct std::hash<uninstall::ItemPath> {
    std::size_t operator()(const uninstall::ItemPath& path) const noexcept { return path.hash(); }
};
