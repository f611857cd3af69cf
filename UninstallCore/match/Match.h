#pragma once

#include "UninstallCore/filesystem/Node.h"
#include "UninstallCore/match/FileGroup.h"
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/match/Rule.h"
#include "UninstallCore/match/Tier.h"
#include "UninstallCore/paths/ItemPath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// One item on disk that the finder attributes to an app, with what the removal needs to know of it.
/// Its identity, for lists, is its path; equality takes every field.
struct Match {
    ItemPath path;
    Kind kind = Kind::bundle;
    Tier tier = Tier::certain;
    Rule rule = Rule::bundle;
    Reason reason;
    /// Bytes on disk as the admission measured them.
    std::int64_t size = 0;
    /// What the file system reported for the item when it was found.
    Node node;
    /// Moving the item needs administrator rights.
    bool needsRoot = false;
    /// The name of another installed app that also claims the item.
    std::optional<std::string> clash;
    /// The launchd job label of a launch agent or daemon job file.
    std::optional<std::string> label;
    /// The identifier of the installer package that lists the item.
    std::optional<std::string> receipt;

    const ItemPath& id() const { return path; }
    FileGroup group() const;
    /// Certain or likely: the tiers that can be ticked and count as movable.
    bool isLikelyOrBetter() const { return tier == Tier::certain || tier == Tier::likely; }
    bool isLink() const { return node.kind == Node::Kind::link; }
    /// Ticked when a plan is made: certain, without a clash, and not an installer receipt record.
    bool startsTicked() const { return tier == Tier::certain && !clash && kind != Kind::receipt; }

    friend bool operator==(const Match&, const Match&) = default;
};

/// The display group of a certain match of this kind that needs no administrator rights.
FileGroup groupOfKind(Kind kind);

/// The match order: by display group, then by path text (canonically composed, code point by code point).
bool inMatchOrder(const Match& a, const Match& b);
void sortInMatchOrder(std::vector<Match>& matches);

void to_json(platform::JSON& json, const Match& match);
void from_json(const platform::JSON& json, Match& match);

} // namespace uninstall

template <>
struct std::hash<uninstall::Match> {
    std::size_t operator()(const uninstall::Match& match) const noexcept;
};
