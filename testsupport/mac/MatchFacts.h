#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Match.h"

#include <optional>
#include <string>

namespace testsupport {

/// The text for no match at all.
inline constexpr const char* noMatch = "no match";

/// What a finder decided about an item, without what the disk reported, as one line of text that
/// shows every difference in a failed comparison.
struct MatchFacts {
    uninstall::Kind kind;
    uninstall::Tier tier;
    uninstall::Rule rule;
    uninstall::Reason reason;
    std::optional<std::string> label = std::nullopt;
    std::optional<std::string> receipt = std::nullopt;

    static MatchFacts of(const uninstall::Match& match);
    /// "kind tier rule {reason as JSON}", then " label=..." and " receipt=..." when present.
    std::string description() const;
};

/// The facts as text; "no match" for nothing.
std::string describe(const std::optional<MatchFacts>& facts);
/// The facts of the builder's match at the path as text; "no match" when there is none.
std::string matchAt(const uninstall::Matcher::Builder& builder, const uninstall::ItemPath& path);

} // namespace testsupport
