#pragma once

namespace tessary::ui {

/// The search field over a list: a glass field with a magnifying glass that Command-F, the window's
/// Find request and a click all focus. Escape first clears the search, then hands the keyboard to the
/// list; Down Arrow hands it over at once.
namespace FindField {

inline constexpr const char* symbol = "magnifyingglass";

enum class Key { escape, down };

/// What one key does to the field.
struct Outcome {
    /// The key goes no further.
    bool handled = false;
    /// The search text becomes empty.
    bool clearText = false;
    /// The field gives up the keyboard, to the list when there is one.
    bool handOff = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// Escape empties a search and, on an empty one, hands off; it is consumed either way, list or not.
/// Down Arrow hands off to a list and passes on without one.
Outcome press(Key key, bool textEmpty, bool hasList);

/// Whether a Find request naming `requested` focuses a field living in `home`: only the very same
/// window, and never while either is missing, so a Find in one window never takes the keyboard in
/// another.
template <typename Window>
bool findFocuses(const Window* requested, const Window* home)
{
    return requested && home && requested == home;
}

} // namespace FindField

} // namespace tessary::ui
