/*
 * Converts a node to and from JSON, using a table of texts for the kinds. That table and the enum
 * in Node.h both expand NodeKind.def, so their order stays in step as long as neither is written
 * by hand. to_json and from_json must agree on keys and number types, or a node written by one
 * will not read back through the other.
 */
#include "UninstallCore/filesystem/Node.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

namespace {

// clang-format off
constexpr auto kindNames = platform::caseNames<Node::Kind>("Kind", {
#define NODE_KIND(name, text) text,
#include "UninstallCore/filesystem/NodeKind.def"
#undef NODE_KIND
});
// clang-format on

} // namespace

PLATFORM_CASE_CODEC(Node::Kind, kindNames, nodeKind)

void to_json(JSON& value, const Node& node)
{
    value = JSON::object();
    json::put(value, "path", node.path);
    json::put(value, "kind", node.kind);
    json::put(value, "bytes", node.bytes);
    json::put(value, "fileID", node.fileID);
    json::put(value, "modified", node.modified);
    json::put(value, "created", node.created);
    json::put(value, "owner", node.owner);
    json::put(value, "mode", node.mode);
    json::put(value, "device", node.device);
}

void from_json(const JSON& value, Node& node)
{
    node.path = json::field<ItemPath>(value, "path");
    node.kind = json::field<Node::Kind>(value, "kind");
    node.bytes = json::field<std::int64_t>(value, "bytes");
    // Read as unsigned 64 bits, like the member, so identifiers above the signed range keep their
    // value.
    node.fileID = json::field<std::uint64_t>(value, "fileID");
    node.modified = json::field<platform::Date>(value, "modified");
    node.created = json::field<platform::Date>(value, "created");
    node.owner = json::field<std::uint32_t>(value, "owner");
    node.mode = json::field<std::uint16_t>(value, "mode");
    node.device = json::field<std::int32_t>(value, "device");
}

} // namespace uninstall
