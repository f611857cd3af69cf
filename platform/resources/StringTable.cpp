/*
 * Builds one merged table of translated texts and answers lookups from it, with the English text
 * as the fallback. Language names from the environment are filtered and widened by
 * preferredLanguages, and load reads one JSON file for each usable name, earlier names taking
 * precedence. After loading, the keys and texts stay fixed; only the verdict of each entry
 * changes, when text first compares it with its English default. Loading problems and refused
 * entries go to a shared logger.
 */
#include "platform/resources/StringTable.h"

#include "platform/files/Files.h"
#include "platform/json/JSON.h"
#include "platform/log/Log.h"
#include "platform/plist/Plist.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/ProcessInfo.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_map>

namespace platform {

namespace {

// The subsystem the program logs under: its bundle identifier, else the program's file name.
const Logger& logger()
{
    // Built on the first message, so the information file is read at most once and not at all when
    // nothing is logged.
    static const Logger shared = [] {
        std::string subsystem;
        if (auto information = mainBundleInformation())
            if (const std::string* identifier = plist::string(*information, "CFBundleIdentifier"))
                subsystem = *identifier;
        if (subsystem.empty()) {
            subsystem = process::executablePath();
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so nothing is erased.
            subsystem.erase(0, subsystem.rfind('/') + 1);
        }
        return Logger(subsystem, "strings");
    }();
    return shared;
}

bool isLanguageName(std::string_view name)
{
    // The name becomes a folder name inside the bundle, so dots and slashes are refused below and
    // "../x" cannot lead out of it.
    if (name.empty() || name.size() > 32)
        return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-')
            return false;
    }
    return true;
}

void addLanguage(std::vector<std::string>& languages, std::string_view value)
{
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX" || !isLanguageName(value))
        return;
    const auto add = [&](std::string_view language) {
        // A repeated language keeps its first, more wanted place.
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.emplace_back(language);
    };
    add(value);
    const auto region = value.find_first_of("_-");
    // "de_DE" adds "de" after itself; a value that starts with the separator, like "_DE", has no
    // language part to add.
    if (region != std::string_view::npos && region > 0)
        add(value.substr(0, region));
}

// Together with std::equal_to<> this lets the map be searched by string_view, without building a
// std::string for each lookup.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

} // namespace

std::vector<std::string> preferredLanguages()
{
    // The first variable that is set and not empty decides alone, even when it names no usable
    // language: with LANGUAGE="C" the result is empty and LANG is not asked.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = process::environment(variable);
        if (!value || value->empty())
            continue;
        std::vector<std::string> languages;
        std::string_view rest = *value;
        // "de_AT:fr" is taken apart into "de_AT" and "fr", which gives the list de_AT, de, fr.
        // Empty parts between colons are dropped by addLanguage.
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            addLanguage(languages, rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return languages;
    }
    return {};
}

struct StringTable::Entries {
    // Whether an entry takes the values of its default is asked once per key, on first use.
    enum Verdict : std::uint8_t { unchecked, usable, refused };

    struct Entry {
        explicit Entry(std::string text) : format(std::move(text)) {}
        std::string format;
        // Mutable because the const lookup in text records it, and atomic because several threads
        // may do so at once. An atomic can be neither copied nor moved, so entries have to be
        // constructed in place in the map.
        mutable std::atomic<std::uint8_t> verdict{unchecked};
    };

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> map;
};

// These members are defined here because Entries is complete only in this file. A moved-from table
// has no Entries, so it may only be destroyed or assigned to.
StringTable::StringTable() : entries_(std::make_unique<Entries>()) {}
StringTable::~StringTable() = default;
StringTable::StringTable(StringTable&&) noexcept = default;
StringTable& StringTable::operator=(StringTable&&) noexcept = default;

StringTable StringTable::load(const ResourceBundle& bundle, std::span<const std::string> languages, NonTextEntry rule)
{
    StringTable table;
    for (const auto& language : languages) {
        // The list may come from any caller, so names are checked again before they enter a path.
        if (!isLanguageName(language))
            continue;
        const auto path = bundle.path(language + ".lproj/Localizable", "json");
        if (!path)
            continue;
        auto data = files::read(*path);
        if (!data) {
            logger().error("The string table " + *path + " cannot be read: " + data.error().description);
            continue;
        }
        const auto parsed = json::parse(data.value());
        if (!parsed || !parsed->is_object()) {
            logger().error("The string table " + *path + " is no JSON object; its texts are not used.");
            continue;
        }
        // Texts are gathered here first, so that a table found spoilt halfway leaves nothing of
        // itself in the merged map.
        std::vector<std::pair<std::string, std::string>> found;
        bool spoilt = false;
        for (const auto& [key, value] : parsed->items()) {
            if (value.is_string()) {
                found.emplace_back(key, value.get<std::string>());
            } else if (rule == NonTextEntry::isSkipped) {
                logger().error("The entry \"" + key + "\" of the string table " + *path +
                               " is no text; it is not used.");
            } else {
                logger().error("The entry \"" + key + "\" of the string table " + *path +
                               " is no text; none of the table's texts are used.");
                spoilt = true;
                break;
            }
        }
        if (spoilt)
            continue;
        // try_emplace leaves a present key alone, which makes the earlier language win: with de_AT
        // before de, a key in both keeps its de_AT text, and keys found only in de fill the gaps.
        for (auto& [key, text] : found)
            table.entries_->map.try_emplace(std::move(key), std::move(text));
    }
    return table;
}

std::optional<std::string_view> StringTable::entry(std::string_view key) const
{
    const auto found = entries_->map.find(key);
    if (found == entries_->map.end())
        return std::nullopt;
    // The view points into the map's entry, so it is valid only until the table is destroyed or
    // assigned to.
    return found->second.format;
}

std::size_t StringTable::size() const { return entries_->map.size(); }

std::string StringTable::text(std::string_view key, std::string_view english,
                              std::span<const format::Value> values) const
{
    const auto found = entries_->map.find(key);
    if (found == entries_->map.end())
        return format::substitute(english, values);
    const Entries::Entry& entry = found->second;
    // Relaxed order is enough because the verdict guards no other data: the texts were complete
    // before the lookup, and threads that check together reach the same answer from the same two
    // texts.
    auto verdict = entry.verdict.load(std::memory_order_relaxed);
    if (verdict == Entries::unchecked) {
        // The comparison is with the default of this first call, and its result then holds for
        // every later call with the key.
        const auto decided = format::takesSameValues(entry.format, english) ? Entries::usable : Entries::refused;
        // Of threads that check together, the one that records the verdict logs it.
        std::uint8_t expected = Entries::unchecked;
        if (entry.verdict.compare_exchange_strong(expected, decided, std::memory_order_relaxed) &&
            decided == Entries::refused)
            logger().error("The string table's text for \"" + std::string(key) + "\" takes other values than \"" +
                           std::string(english) + "\"; the English text is shown.");
        verdict = decided;
    }
    // A refused entry stays in the map, and entry still returns it, but here the default is filled
    // with the values.
    return format::substitute(verdict == Entries::usable ? std::string_view(entry.format) : english, values);
}

} // namespace platform
