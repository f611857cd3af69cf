#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSONFwd.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// What a file system reports for one path, links never followed.
struct Node {
    enum class Kind {
#define NODE_KIND(name, text) name,
#include "UninstallCore/filesystem/NodeKind.def"
#undef NODE_KIND
    };

    ItemPath path;
    Kind kind = Kind::file;
    /// A file's content length, a link's target text length, 0 for a folder.
    std::int64_t bytes = 0;
    /// The inode number; unique within one device.
    std::uint64_t fileID = 0;
    platform::Date modified;
    platform::Date created;
    std::uint32_t owner = 0;
    /// Permission, set-id and sticky bits: the low 12 bits of the mode.
    std::uint16_t mode = 0;
    std::int32_t device = 0;

    bool isFolder() const { return kind == Kind::folder; }
    bool isLink() const { return kind == Kind::link; }

    friend bool operator==(const Node&, const Node&) = default;
};

std::string_view rawValue(Node::Kind kind);
std::optional<Node::Kind> nodeKind(std::string_view raw);

void to_json(platform::JSON& json, Node::Kind kind);
void from_json(const platform::JSON& json, Node::Kind& kind);
void to_json(platform::JSON& json, const Node& node);
void from_json(const platform::JSON& json, Node& node);

} // namespace uninstall
