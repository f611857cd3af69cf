// Keyboard shortcuts from outside (stored settings, the system's hot keys, key presses with the
// characters a keyboard layout gives): reading never crashes; a stored shortcut is written and read
// back as the same shortcut; Carbon's masks carry the four modifiers both ways; a recording sets only
// a shortcut it may; a shortcut's name ends with its key's name.
//
// The input's first part is JSON; a second part is read as a key code, a Carbon mask and event flags
// (2, 8 and 8 bytes), and a third as the character the layout gives.

#include "TessaryKit/keys/KeyNames.h"
#include "TessaryKit/keys/Shortcut.h"
#include "fuzz/JSONRoundTrip.h"

#include <cstring>
#include <map>

namespace {

template <typename T>
T numberAt(std::string_view bytes, std::size_t offset)
{
    T value{};
    if (offset < bytes.size())
        std::memcpy(&value, bytes.data() + offset, std::min(sizeof value, bytes.size() - offset));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tessary;
    using Modifiers = Shortcut::Modifiers;
    const auto parts = fuzz::parts(data, size);
    if (const auto json = platform::json::parse(parts[0])) {
        fuzz::roundTrip<Shortcut>(*json, true);
        fuzz::roundTrip<std::map<std::string, Shortcut>>(*json, true);
    }
    if (parts.size() < 2)
        return 0;

    const auto keyCode = numberAt<std::uint16_t>(parts[1], 0);
    const auto mask = numberAt<std::int64_t>(parts[1], 2);
    const auto flags = numberAt<std::uint64_t>(parts[1], 10);
    constexpr Modifiers all = Modifiers::control | Modifiers::option | Modifiers::shift | Modifiers::command;

    const Modifiers fromCarbon = Modifiers::fromCarbon(mask);
    fuzz::check(fromCarbon.isSubset(all), "a Carbon mask gives only the four modifiers");
    fuzz::check(Modifiers::fromCarbon(fromCarbon.carbonFlags()) == fromCarbon, "modifiers go to Carbon and back");
    const Modifiers fromEvent = Modifiers::fromEventFlags(flags);
    fuzz::check(fromEvent.isSubset(all), "event flags give only the four modifiers");
    const Modifiers raw(mask);
    fuzz::check(Modifiers::fromCarbon(raw.carbonFlags()) == (raw & all), "known modifiers go to Carbon and back");
    (void)raw.symbols();

    if (const auto hotKey = Shortcut::fromCarbon(mask, static_cast<std::int64_t>(flags))) {
        fuzz::check(mask >= 0 && mask <= 65534 && hotKey->keyCode == mask, "a hot key keeps its key code");
        fuzz::check(hotKey->modifiers.isSubset(all), "a hot key has only the four modifiers");
    } else {
        fuzz::check(mask < 0 || mask > 65534, "a hot key with a key code in range is read");
    }

    for (const bool allowsPlain : {false, true}) {
        const auto recording = Shortcut::recording(keyCode, fromEvent, allowsPlain);
        fuzz::check((recording.kind == Shortcut::Recording::Kind::set) == recording.shortcut.has_value(),
                    "only a recording that sets has a shortcut");
        if (recording.shortcut && !allowsPlain)
            fuzz::check(Shortcut::isValid(recording.shortcut->keyCode, recording.shortcut->modifiers),
                        "a recording sets only a shortcut that counts as one");
    }

    const std::optional<std::string_view> character =
        parts.size() > 2 ? std::optional<std::string_view>(parts[2]) : std::nullopt;
    const std::string key = KeyNames::keyName(character, keyCode);
    // A layout that gives an empty character for the key names it with nothing.
    fuzz::check(!key.empty() || (character && character->empty()), "every key has a name");
    fuzz::check(KeyNames::display(character, keyCode, raw).ends_with(key), "a shortcut's name ends with its key's");
    (void)KeyNames::spoken(character, keyCode, raw);
    return 0;
}
