#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "platform/base/Error.h"

#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

namespace uninstall {

/// A complete file system held in memory, for fixtures: what a builder creates gets the dates, owner,
/// mode, identifier and device a real disk would report, by fixed rules a fixture author can predict.
/// One lock guards everything but the clock; no operation calls another while holding it.
class MemoryFileSystem final : public FileSystem {
public:
    struct Entry {
        Node node;
        /// A file's content, a link's target text.
        platform::Bytes data;
        /// A link's target exactly as given to the builder.
        std::optional<std::string> target;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit MemoryFileSystem(platform::Date now);

    /// The fixture's clock; set it only while no builder runs.
    platform::Date now() const { return now_; }
    void setNow(platform::Date now) { now_ = now; }

    // Builders. Ages are in days before now; the owner defaults to the current user.
    ItemPath addFolder(std::string_view path, std::optional<std::uint32_t> owner = std::nullopt, double age = 0);
    ItemPath addFile(const ItemPath& path, platform::Bytes data, std::optional<std::uint32_t> owner = std::nullopt,
                     double age = 0);
    ItemPath addFile(std::string_view path, std::string_view text, std::optional<std::uint32_t> owner = std::nullopt,
                     double age = 0);
    /// Stores the dictionary as an XML property list; an empty file when it cannot be written.
    void addPlist(std::string_view path, const platform::PlistDictionary& values, double age = 0);
    ItemPath addLink(std::string_view path, std::string_view target, double age = 0);
    /// A file whose `bytes` is the count while its content stays empty.
    ItemPath addSized(std::string_view path, std::int64_t bytes, double age = 0);
    /// A file written now; the folders above must exist already.
    void write(std::string_view path, std::string_view text);
    /// New content and modification date for an existing entry; nothing when there is none.
    void rewrite(std::string_view path, std::string_view text);
    void markUnlistable(std::string_view path);
    /// New permission bits (the low 12 bits) for an existing entry; nothing when there is none.
    void setMode(const ItemPath& path, std::uint16_t mode);
    void markNetwork(const ItemPath& path);
    /// The device of everything at or below the path, now and later.
    void setDevice(const ItemPath& path, std::int32_t device);
    /// Moves a subtree, keeping every field but the paths. Fails with "no such file" for a missing
    /// source, "file exists" for a taken destination, and refuses a destination inside the source.
    platform::Result<void> move(const ItemPath& source, const ItemPath& destination);

    /// Every entry's path in order.
    std::vector<ItemPath> allPaths() const;
    /// The content of a file as UTF-8, bad sequences replaced; nothing for folders, links and absent paths.
    std::optional<std::string> text(std::string_view path) const;

    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    bool isNetwork(const ItemPath& path) const override;
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;

    /// Bytes rounded up to whole 4 KiB blocks, never less than one block.
    static std::int64_t allocation(std::int64_t bytes);

private:
    void createFoldersAbove(const ItemPath& path);
    void store(const ItemPath& path, Node::Kind kind, platform::Bytes data, std::optional<std::string> target,
               std::int64_t bytes, platform::Date date, std::uint32_t owner, std::uint16_t mode);
    std::int32_t deviceFor(const ItemPath& path) const;

    mutable std::mutex lock_;
    std::unordered_map<ItemPath, Entry> entries_;
    std::unordered_map<ItemPath, std::set<ItemPath>> kids_;
    std::set<ItemPath> unlistable_;
    std::uint64_t nextID_ = 100;
    platform::Date now_;
    std::map<ItemPath, std::int32_t> devices_;
    std::set<ItemPath> network_;
};

} // namespace uninstall
