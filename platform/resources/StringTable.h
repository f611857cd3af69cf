#pragma once

// The translated texts of a resource bundle, in the shape of the Mac's string tables: for each
// language a flat JSON object from key to text in "<bundle>/<language>.lproj/Localizable.json". The
// texts a program shows are written in its code in English, each under a key; a table gives the same
// key's text in another language, and whatever a table lacks is shown in English.
//
// Tables are read once; a lookup takes no lock and reads no file.

#include "platform/resources/ResourceBundle.h"
#include "platform/text/FormatText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The languages to read tables of, most wanted first, from the first of LANGUAGE, LC_ALL,
/// LC_MESSAGES and LANG that is set and not empty. Each language "ll_CC" is followed by "ll";
/// LANGUAGE may name several, separated by ":". Codeset and modifier are dropped ("de_DE.UTF-8@euro"
/// is "de_DE"); "C" and "POSIX" name none, and so does a value that is no plain language name (only
/// letters, digits, "_" and "-"), since it becomes part of a path. Empty: English only.
std::vector<std::string> preferredLanguages();

/// What loading does with an entry whose value is not a text.
enum class NonTextEntry : std::uint8_t {
    spoilsTable, ///< the whole table is not used
    isSkipped,   ///< that entry alone is not used
};

class StringTable {
public:
    /// No entries: every text is its English default.
    StringTable();
    ~StringTable();
    StringTable(StringTable&&) noexcept;
    StringTable& operator=(StringTable&&) noexcept;

    /// The tables of the languages in order, merged: an entry of an earlier language wins. A language
    /// without a table adds nothing; a table that is not a JSON object, or (under `spoilsTable`) holds
    /// a value that is not a text, adds nothing and is logged once. Never fails.
    static StringTable load(const ResourceBundle& bundle, std::span<const std::string> languages,
                            NonTextEntry rule = NonTextEntry::spoilsTable);

    /// The table's entry for the key, unchecked; nothing when no table has it.
    std::optional<std::string_view> entry(std::string_view key) const;
    std::size_t size() const;

    /// The text under the key with the values put in (`format::substitute`): the table's entry when
    /// it takes the same values as the English default, else the default. An entry that takes other
    /// values is logged once and never used. A key must always come with the same default.
    std::string text(std::string_view key, std::string_view english, std::span<const format::Value> values = {}) const;

private:
    struct Entries;
    std::unique_ptr<Entries> entries_;
};

} // namespace platform
