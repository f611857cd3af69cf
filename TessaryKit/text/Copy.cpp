/*
 * Resolves the kit's texts and composes those that need more than a lookup. Calling a KitText
 * constant leads to Copy::text, which asks the one table that strings() loads from bundle(). The
 * other functions pick a text by state, code or id, or first build an argument, such as a joined
 * list, a date or a percent, and pass it to a text. Those arguments follow the formatting locale
 * while the words around them follow the user's language, so one sentence can draw on both
 * settings.
 */
#include "TessaryKit/text/Copy.h"

#include "TessaryKit/resources/KitBundle.h"
#include "TessaryKit/text/Formatting.h"
#include "TessaryKit/text/FormattingLocale.h"

namespace tessary {

namespace {

struct NamedKey {
    std::uint16_t code;
    // Points at the text rather than holding its words, so the array can be constexpr and the
    // lookup in the user's language waits until keyName calls it.
    const Copy::KitText<>* name;
};

// The Mac's virtual key codes of the keys that have a name rather than a character.
constexpr NamedKey namedKeys[] = {
    {.code = 36, .name = &Copy::Keys::returnKey},
    {.code = 48, .name = &Copy::Keys::tab},
    {.code = 49, .name = &Copy::Keys::space},
    {.code = 51, .name = &Copy::Keys::deleteKey},
    {.code = 53, .name = &Copy::Keys::escape},
    {.code = 76, .name = &Copy::Keys::enter},
    {.code = 115, .name = &Copy::Keys::home},
    {.code = 116, .name = &Copy::Keys::pageUp},
    {.code = 117, .name = &Copy::Keys::forwardDelete},
    {.code = 119, .name = &Copy::Keys::end},
    {.code = 121, .name = &Copy::Keys::pageDown},
    {.code = 123, .name = &Copy::Keys::left},
    {.code = 124, .name = &Copy::Keys::right},
    {.code = 125, .name = &Copy::Keys::down},
    {.code = 126, .name = &Copy::Keys::up},
};

struct NamedPermission {
    std::string_view id;
    const Copy::KitText<>* name;
};

// The permissions with a short name of their own; any other is called by its pane.
constexpr NamedPermission namedPermissions[] = {
    {.id = "screenRecording", .name = &Copy::Permission::shortScreenRecording},
    {.id = "accessibility", .name = &Copy::Permission::shortAccessibility},
    {.id = "fullDiskAccess", .name = &Copy::Permission::shortFullDiskAccess},
};

} // namespace

const platform::ResourceBundle& Copy::bundle() { return kitBundle(); }

const platform::StringTable& Copy::strings()
{
    // The user's language is read once, like the tables: a text does not change language mid-run.
    static const platform::StringTable table = platform::StringTable::load(bundle(), platform::preferredLanguages());
    return table;
}

std::string Copy::text(std::string_view key, std::string_view english, std::span<const platform::format::Value> values)
{
    return strings().text(key, english, values);
}

std::string Copy::list(std::span<const std::string> items) { return formatting::list(items); }

std::string Copy::tickState(TickState state)
{
    switch (state) {
    case TickState::on:
        return Ticks::on();
    case TickState::off:
        return Ticks::off();
    case TickState::mixed:
        return Ticks::mixed();
    }
    // A value that matches none of the cases reads as not ticked.
    return Ticks::off();
}

std::string Copy::permissionName(const ::tessary::Permission& permission)
{
    // The short names come first, so a permission listed there is never called by its pane.
    for (const auto& named : namedPermissions)
        if (permission.id == named.id)
            return (*named.name)();
    // back() needs at least one element, so an empty pane must be caught before it.
    if (permission.pane.empty())
        return permission.id;
    return permission.pane.back();
}

std::optional<std::string> Copy::keyName(std::uint16_t code)
{
    for (const auto& key : namedKeys)
        if (key.code == code)
            return (*key.name)();
    return std::nullopt;
}

std::string Copy::supportSubject(const Product& product) { return product.name + " support"; }

std::string Copy::Updates::released(ReleaseDay day)
{
    // In doubles: a day count far from 1970 has no 64-bit count of seconds.
    const platform::Date moment{static_cast<double>(day.daysSince1970) * 86'400};
    // longDate writes in UTC, so midnight UTC of the day stays on that day: day 1 is 86,400
    // seconds, "January 2, 1970" in English.
    return releasedOn(formatting::longDate(moment));
}

std::string Copy::Permission::goTo(std::span<const std::string> pane)
{
    std::string path;
    // The index decides on the separator, not whether the path is still empty, so an empty first
    // label is still followed by " > ". An empty pane gives an empty path.
    for (std::size_t i = 0; i < pane.size(); ++i)
        path.append(i == 0 ? "" : " > ").append(pane[i]);
    return goToPath(path);
}

std::string Copy::Shortcuts::sameAs(std::span<const std::string> names) { return sameAsNames(list(names)); }

std::string Copy::Ticks::tally(Count ticked, Count total, std::optional<std::string_view> size)
{
    std::string counted = count(ticked, total);
    if (!size)
        return counted;
    // The finished count becomes the first value of the longer text: "2 of 5 ticked" and "1.5 MB"
    // give "2 of 5 ticked, 1.5 MB".
    return countSize(counted, *size);
}

std::string Copy::Flow::busy(std::int64_t percent) { return busyPercent(Formatting::percent(percent)); }

std::string Copy::MenuBar::status(std::string_view name, bool isPaused)
{
    return isPaused ? paused(name) : attention(name);
}

std::string Copy::Find::shown(Count shown, Count total)
{
    return shown == total ? shownAll(shown) : shownOf(shown, total);
}

} // namespace tessary
