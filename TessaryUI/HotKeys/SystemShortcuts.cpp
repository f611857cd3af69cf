/*
 * Turns the symbolic hot keys of a preferences property list into the set of shortcuts they
 * occupy. A path goes first through symbolicHotKeys, which flattens each entry of the file into a
 * small dictionary, then through reserved, which keeps the enabled ones that yield a Shortcut. The
 * two stages share nothing but the three kHISymbolicHotKey names below. A file that cannot be read
 * ends as an empty set, just like one with nothing enabled.
 */
#include "TessaryUI/HotKeys/SystemShortcuts.h"

#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"

namespace tessary::ui {

namespace {

constexpr const char* enabledKey = "kHISymbolicHotKeyEnabled";
constexpr const char* codeKey = "kHISymbolicHotKeyCode";
constexpr const char* modifiersKey = "kHISymbolicHotKeyModifiers";

// One hot key of the preferences file, {"enabled": true, "value": {"parameters": [character, key code,
// key-event modifier flags], "type": "standard"}}, as the system lists it.
platform::PlistDictionary listed(const platform::PlistValue& entry)
{
    platform::PlistDictionary hotKey;
    const platform::PlistDictionary* fields = entry.dictionary();
    // An entry of another type still yields an empty dictionary, so reserved skips that one hot
    // key instead of giving up on the whole list.
    if (!fields)
        return hotKey;
    if (const auto enabled = fields->find("enabled"); enabled != fields->end())
        hotKey.emplace(enabledKey, enabled->second);
    const platform::PlistDictionary* value = platform::plist::dictionary(*fields, "value");
    const platform::PlistArray* parameters = value ? platform::plist::array(*value, "parameters") : nullptr;
    // Index 2 is read below, so fewer than three parameters leave the hot key with at most its
    // enabled flag.
    if (!parameters || parameters->size() < 3)
        return hotKey;
    hotKey.emplace(codeKey, (*parameters)[1]);
    // The file stores event flags but Shortcut::fromCarbon takes a Carbon mask, hence the
    // conversion; without integer flags the mask is left out and reserved skips the hot key.
    if (const std::int64_t* flags = (*parameters)[2].integer())
        hotKey.emplace(
            modifiersKey,
            std::int64_t(Shortcut::Modifiers::fromEventFlags(static_cast<std::uint64_t>(*flags)).carbonFlags()));
    return hotKey;
}

} // namespace

std::optional<platform::PlistArray> SystemShortcuts::symbolicHotKeys(const std::string& path)
{
    const auto bytes = platform::files::read(path);
    if (!bytes)
        return std::nullopt;
    const auto document = platform::plist::parse(bytes.value());
    const platform::PlistDictionary* root = document ? document->dictionary() : nullptr;
    const platform::PlistDictionary* hotKeys =
        root ? platform::plist::dictionary(*root, "AppleSymbolicHotKeys") : nullptr;
    if (!hotKeys)
        return std::nullopt;
    platform::PlistArray listing;
    for (const auto& [number, entry] : *hotKeys)
        listing.emplace_back(listed(entry));
    return listing;
}

std::unordered_set<Shortcut> SystemShortcuts::reserved(const platform::PlistArray& hotKeys)
{
    std::unordered_set<Shortcut> shortcuts;
    for (const auto& entry : hotKeys) {
        const platform::PlistDictionary* hotKey = entry.dictionary();
        // This also drops the shortcuts gathered so far, whereas an incomplete dictionary is
        // merely skipped.
        if (!hotKey)
            return {};
        const bool* enabled = platform::plist::boolean(*hotKey, enabledKey);
        const auto code = hotKey->find(codeKey);
        const auto modifiers = hotKey->find(modifiersKey);
        // The end() tests must come before the integer() calls, which dereference the iterators.
        if (!enabled || !*enabled || code == hotKey->end() || modifiers == hotKey->end() || !code->second.integer() ||
            !modifiers->second.integer())
            continue;
        if (const auto shortcut = Shortcut::fromCarbon(*code->second.integer(), *modifiers->second.integer()))
            shortcuts.insert(*shortcut);
    }
    return shortcuts;
}

std::unordered_set<Shortcut> SystemShortcuts::reservedIn(const std::string& path)
{
    const auto hotKeys = symbolicHotKeys(path);
    return hotKeys ? reserved(*hotKeys) : std::unordered_set<Shortcut>{};
}

std::unordered_set<Shortcut> SystemShortcuts::reserved()
{
    return reservedIn(platform::process::homeFolder() + "/Library/Preferences/com.apple.symbolichotkeys.plist");
}

} // namespace tessary::ui
