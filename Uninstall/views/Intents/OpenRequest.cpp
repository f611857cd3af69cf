/*
 * Turns command-line arguments into files, ways in and shortcut intents, and packs the same items
 * into NUL-ended messages that another running copy can take apart again. `openedItems` filters
 * the arguments first; its items feed either `openRequest`, which sorts them, or `openMessages`,
 * which groups them under the size limit. `encodeOpenMessage` and `decodeOpenMessage` are the two
 * ends of the wire format. The sorting and the grouping both look shortcuts up in one table, so
 * they must pair a switch with its value by the same rule.
 */
#include "Uninstall/views/Intents/OpenRequest.h"

#include "Uninstall/views/Intents/CommandLine.h"
#include "platform/text/URL.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

namespace uninstall::views {

namespace {

// Used for intents that carry no value: the text is accepted only so that every table row has the
// same function type, and is then dropped.
template <class Asked>
Intent intentWith(std::string)
{
    return Asked{};
}
template <>
Intent intentWith<UninstallAppIntent>(std::string name)
{
    return UninstallAppIntent{.appName = std::move(name)};
}

template <class Asked>
bool isIntent(const Intent& intent)
{
    return std::holds_alternative<Asked>(intent);
}

struct ShortcutSwitch {
    std::string_view name;
    bool takesValue;
    Intent (*intent)(std::string value);
    bool (*asks)(const Intent& intent);
};

// The rows come from Switches.def: SWITCH entries expand to nothing and SHORTCUT entries become
// one row each. A shortcut takes a value exactly when its value text there is not empty.
constexpr ShortcutSwitch shortcutSwitches[] = {
#define SWITCH(name, value, test, help)
#define SHORTCUT(name, value, intent, help)                                                                            \
    {name, !std::string_view(value).empty(), &intentWith<intent>, &isIntent<intent>},
#include "Uninstall/views/Intents/Switches.def"
#undef SWITCH
#undef SHORTCUT
};

} // namespace

std::string_view intentSwitch(const Intent& intent)
{
    for (const ShortcutSwitch& shortcut : shortcutSwitches)
        if (shortcut.asks(intent))
            return shortcut.name;
    return {};
}

std::vector<std::string> openedItems(const std::vector<std::string>& arguments)
{
    std::vector<std::string> items;
    // Index 0 is the program path, so the walk starts after it.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        // A switch and its value are never something to open, but a shortcut's are handed on; its value
        // may read as anything, a switch too.
        if (const Switch* known = switchNamed(arguments[index])) {
            if (known->handedOver)
                items.push_back(arguments[index]);
            // The increment sits before the `handedOver` test on purpose: the value of a switch
            // that is not handed over must still be stepped past, or it would be taken for an
            // item.
            if (known->takesValue() && ++index < arguments.size() && known->handedOver)
                items.push_back(arguments[index]);
            continue;
        }
        items.push_back(arguments[index]);
    }
    return items;
}

OpenRequest openRequest(const std::vector<std::string>& items)
{
    OpenRequest request;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::string& item = items[index];
        const auto shortcut = std::ranges::find(shortcutSwitches, item, &ShortcutSwitch::name);
        if (shortcut != std::end(shortcutSwitches)) {
            std::string value;
            // The next item is consumed whatever it looks like, so a path after such a switch is
            // its value and not a file to open.
            if (shortcut->takesValue && index + 1 < items.size())
                value = items[++index];
            request.intents.push_back(shortcut->intent(std::move(value)));
            continue;
        }
        if (item.find('\0') != std::string::npos)
            continue;
        if (item.starts_with('/')) {
            request.files.emplace_back(item);
            continue;
        }
        const auto url = platform::URL::parse(item);
        if (!url)
            continue;
        // A URL that gives a file path is settled here; `WayIn::parse` sees only the others.
        if (const auto path = url->filePath())
            request.files.emplace_back(*path);
        else if (auto wayIn = WayIn::parse(*url))
            request.wayIns.push_back(std::move(*wayIn));
    }
    return request;
}

std::string encodeOpenMessage(const std::vector<std::string>& items)
{
    std::string message;
    for (const std::string& item : items)
        if (item.find('\0') == std::string::npos) {
            message += item;
            message += '\0';
        }
    return message;
}

OpenMessages openMessages(const std::vector<std::string>& items)
{
    OpenMessages result;
    std::vector<std::string> message;
    std::size_t size = 0;
    for (std::size_t index = 0; index < items.size();) {
        // A shortcut's switch and its value are one request: they travel, or stay, together.
        const auto shortcut = std::ranges::find(shortcutSwitches, items[index], &ShortcutSwitch::name);
        // A switch that takes a value but stands last forms a group of one, matching the blank
        // value `openRequest` gives it.
        const std::size_t count =
            shortcut != std::end(shortcutSwitches) && shortcut->takesValue && index + 1 < items.size() ? 2 : 1;
        const auto group = std::span(items).subspan(index, count);
        index += count;
        std::size_t groupSize = 0;
        bool utf8 = true;
        for (const std::string& item : group) {
            // The extra byte is the NUL that `encodeOpenMessage` puts after each item, so "/a"
            // counts as 3.
            groupSize += item.size() + 1;
            utf8 = utf8 && item.find('\0') == std::string::npos && platform::unicode::isValidUTF8(item);
        }
        if (!utf8 || groupSize > longestOpenMessage) {
            for (const std::string& item : group)
                result.left.push_back({.item = item, .why = utf8 ? LeftItem::Why::tooLong : LeftItem::Why::notUTF8});
            continue;
        }
        // With 65000 bytes gathered, a group of 600 would make 65600, over the 65536 limit, so it
        // starts the next message. A single group already fits the limit, so the message closed
        // here is never empty.
        if (size + groupSize > longestOpenMessage) {
            result.messages.push_back(std::exchange(message, {}));
            size = 0;
        }
        message.insert(message.end(), group.begin(), group.end());
        size += groupSize;
    }
    if (!message.empty() || result.messages.empty())
        result.messages.push_back(std::move(message));
    return result;
}

std::string leftText(const LeftItem& left)
{
    // A character at a time: UTF-8 as it is, any other byte and the controls, which a terminal would
    // act on, in hex. A path too long to hand over is too long to read whole.
    constexpr std::size_t longestShown = 160;
    std::string shown;
    std::string_view rest = left.item;
    // The limit is tested before each character, so the text can run up to 3 bytes past it but
    // never ends inside a character.
    while (!rest.empty() && shown.size() < longestShown) {
        std::size_t length = 1;
        // Widens the slice until it is a whole character: for the bytes C3 A9 one byte fails and
        // two pass. If no slice of up to 4 bytes passes, only the first byte is written in hex and
        // reading resumes at the next one.
        while (length < 4 && length < rest.size() && !platform::unicode::isValidUTF8(rest.substr(0, length)))
            ++length;
        const auto first = static_cast<unsigned char>(rest.front());
        if (!platform::unicode::isValidUTF8(rest.substr(0, length)) || first < 0x20 || first == 0x7F) {
            constexpr char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[first >> 4];
            shown += digits[first & 15];
            length = 1;
        } else {
            shown += rest.substr(0, length);
        }
        rest.remove_prefix(length);
    }
    if (!rest.empty())
        shown += "…";
    const char* why = left.why == LeftItem::Why::notUTF8 ? "it is not UTF-8" : "it is longer than a hand-over may be";
    return "\"" + shown + "\" cannot be handed to the copy that runs: " + why;
}

std::optional<std::vector<std::string>> decodeOpenMessage(std::string_view message)
{
    if (message.size() > longestOpenMessage || !platform::unicode::isValidUTF8(message))
        return std::nullopt;
    // The closing NUL guarantees that each search below finds an end; without it `end + 1` would
    // wrap to 0 and the loop would never finish. An empty message is valid and gives an empty
    // list.
    if (!message.empty() && message.back() != '\0')
        return std::nullopt;
    std::vector<std::string> items;
    while (!message.empty()) {
        const auto end = message.find('\0');
        // Two NULs in a row give an empty item, which keeps a shortcut's blank value in its place.
        items.emplace_back(message.substr(0, end));
        message.remove_prefix(end + 1);
    }
    return items;
}

} // namespace uninstall::views
