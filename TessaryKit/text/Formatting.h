#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The one way the family's applications write sizes and percentages, so that every window, list,
/// message and report shows them alike. Numbers are written in one process-wide locale; the words
/// around them ("0 KB", "About the same size") are kit texts in the user's language.
namespace tessary::Formatting {

/// The locale numbers are written in: "en_US" until the application sets it.
std::string locale();
/// Sets the locale; the application does so once at start, with the user's region and the language
/// of its own localisation. Any thread writes in it from its next call on.
void setLocale(std::string_view identifier);

/// A byte count in decimal units (1000 bytes to the kilobyte) from bytes up: whole bytes and
/// kilobytes, megabytes to one fraction digit, larger units to two, trailing zeros dropped, halves
/// rounded away from zero; kilobytes as "KB". Zero is the kit text "0 KB". A negative count keeps
/// its sign.
std::string bytes(std::int64_t count);

/// How a size changed, as a whole percent of the old size: "About the same size", "1% larger",
/// "50% smaller". Nothing when the old size is below 1.
std::optional<std::string> sizeChange(std::int64_t oldSize, std::int64_t newSize);

/// A whole percent: 12 gives "12%".
std::string percent(std::int64_t percent);

} // namespace tessary::Formatting
