#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessary::ui {

/// One line of a menu chip's menu: a divider, a section's title (a disabled item), or a choice.
struct MenuChipItem {
    enum class Kind { divider, header, choice };
    Kind kind = Kind::choice;
    std::string text;
    /// The current choice carries a checkmark.
    bool checked = false;
    bool enabled = true;
    /// Which choice: the section's place and the choice's place in it.
    std::size_t section = 0;
    std::size_t position = 0;
    friend bool operator==(const MenuChipItem&, const MenuChipItem&) = default;
};

/// The items of a chip's menu: a divider before every section but the first, a section's title only when
/// it has choices, and a checkmark on the choice equal to the selection (none when it is not listed).
template <typename T>
std::vector<MenuChipItem>
menuChipItems(const std::vector<std::pair<std::optional<std::string>, std::vector<T>>>& sections, const T& selection,
              const std::function<std::string(const T&)>& label,
              const std::function<bool(const T&)>& disabled = nullptr)
{
    std::vector<MenuChipItem> items;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& [title, choices] = sections[s];
        if (s > 0)
            items.push_back({MenuChipItem::Kind::divider, {}, false, false, s, 0});
        if (title && !choices.empty())
            items.push_back({MenuChipItem::Kind::header, *title, false, false, s, 0});
        for (std::size_t c = 0; c < choices.size(); ++c)
            items.push_back({MenuChipItem::Kind::choice, label(choices[c]), choices[c] == selection,
                             !disabled || !disabled(choices[c]), s, c});
    }
    return items;
}

} // namespace tessary::ui
