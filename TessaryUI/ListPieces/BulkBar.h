#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::ui {

/// The one-line bar over a list of tickable rows: the count line, "Tick All Shown", the untick button and
/// the owner's further buttons (pill buttons, not prominent, not large). The owner computes everything;
/// the bar keeps no state.
struct BulkBar {
    struct Action {
        std::string title;
        std::function<void()> run;
    };
    /// Only the untick button's title.
    enum class Untick { all, shown };

    std::string line;
    std::function<void()> tickAllShown;
    std::function<void()> untickAll;
    bool canUntick = false;
    std::vector<Action> actions;
    std::string untickTitle;

    /// "3 of 10 ticked", with the size "3 of 10 ticked, 1.2 MB"; untick is enabled once a row is ticked.
    static BulkBar counting(std::int64_t ticked, std::int64_t total, std::optional<std::string_view> size,
                            Untick untick, std::function<void()> tickAllShown, std::function<void()> untickAll);
    /// "2 selected" and at most three action buttons, nothing else.
    static BulkBar selected(std::int64_t selected, std::vector<Action> actions);

    /// Space before the count line: it sits off the "Tick All Shown" button.
    double lineLeading() const { return tickAllShown ? 4 : 0; }

    static constexpr double spacing = 8;
    static constexpr double minHeight = 28;
    static constexpr double minSpacer = 8;
    static constexpr std::size_t maxActions = 3;
};

} // namespace tessary::ui
