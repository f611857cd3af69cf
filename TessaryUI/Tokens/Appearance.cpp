/*
 * Sorts appearance names into a light and a dark family through one table, then picks a candidate
 * by exact name or by family. The dark or light scheme is that match run against the two family
 * names.
 */
#include "TessaryUI/Tokens/Appearance.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tessary::ui::Appearance {

namespace {

/// The family each known appearance is drawn like.
std::optional<std::string_view> familyOf(std::string_view appearance)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> families{{
        {aqua, aqua},
        {vibrantLight, aqua},
        {highContrastAqua, aqua},
        {highContrastVibrantLight, aqua},
        {darkAqua, darkAqua},
        {vibrantDark, darkAqua},
        {highContrastDarkAqua, darkAqua},
        {highContrastVibrantDark, darkAqua},
    }};
    for (const auto& [name, family] : families)
        if (name == appearance)
            return family;
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> bestMatch(std::string_view appearance, std::span<const std::string_view> candidates)
{
    // An exact name wins before the families are read, so a name outside the table still matches
    // itself.
    if (std::find(candidates.begin(), candidates.end(), appearance) != candidates.end())
        return appearance;
    const auto family = familyOf(appearance);
    // Without this return, an unknown candidate would equal an unknown appearance, both having no
    // family.
    if (!family)
        return std::nullopt;
    // The first candidate of the family wins, so the caller's order decides.
    for (std::string_view candidate : candidates)
        if (familyOf(candidate) == family)
            return candidate;
    return std::nullopt;
}

ColorScheme scheme(std::string_view appearance)
{
    static constexpr std::array<std::string_view, 2> order{darkAqua, aqua};
    // For example, vibrantDark matches darkAqua and gives dark; an unknown name gives no match,
    // which never equals darkAqua, so light.
    return bestMatch(appearance, order) == darkAqua ? ColorScheme::dark : ColorScheme::light;
}

} // namespace tessary::ui::Appearance
