// The user's "mimeapps.list" with the program's entry made the scheme's default and taken away again,
// read back by GLib's own key-file reader, which the desktop reads the list with: for any list GLib
// loads, ours is then the first of the scheme's defaults, before the list the user had, and every other
// key keeps its value; taken away, every key is as it was before, and the list comes back byte for byte
// where it held a group of defaults and named ours nowhere. Taking ours away from any list leaves ours
// in none of the scheme's lists and changes nothing else GLib reads; a line of the scheme's left with
// nothing but ours goes whole, and GLib then reads an earlier line of it, where the user has one.
//
// The input: the user's list ("<none>" for none).

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "fuzz/FuzzInput.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* type = "x-scheme-handler/harrowly-uninstall";
constexpr const char* ours = "a.b.desktop";

using List = std::optional<std::vector<std::string>>;

// What GLib reads of a list: every key's value as written, by group, and the scheme's two lists.
struct Read {
    std::map<std::string, std::map<std::string, std::string>> values;
    bool hasDefaults = false;
    List defaults;
    List added;
};

List listOf(GKeyFile* file, const char* group)
{
    gsize count = 0;
    gchar** items = g_key_file_get_string_list(file, group, type, &count, nullptr);
    if (!items)
        return std::nullopt;
    std::vector<std::string> list(items, items + count);
    g_strfreev(items);
    return list;
}

// Nothing when GLib does not load the text.
std::optional<Read> readByGLib(const std::string& text)
{
    const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), g_key_file_free);
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    Read read;
    gchar** groups = g_key_file_get_groups(file.get(), nullptr);
    for (gchar** group = groups; *group; ++group) {
        auto& values = read.values[*group];
        gchar** keys = g_key_file_get_keys(file.get(), *group, nullptr, nullptr);
        for (gchar** key = keys; key && *key; ++key) {
            gchar* value = g_key_file_get_value(file.get(), *group, *key, nullptr);
            values[*key] = value ? value : "";
            g_free(value);
        }
        g_strfreev(keys);
    }
    g_strfreev(groups);
    read.hasDefaults = g_key_file_has_group(file.get(), "Default Applications");
    read.defaults = listOf(file.get(), "Default Applications");
    read.added = listOf(file.get(), "Added Associations");
    return read;
}

bool names(const List& list) { return list && std::ranges::find(*list, std::string(ours)) != list->end(); }

// The values of every key but the scheme's in the two groups of associations.
std::map<std::string, std::map<std::string, std::string>> others(Read read)
{
    for (const char* group : {"Default Applications", "Added Associations"})
        if (read.values.contains(group))
            read.values[group].erase(type);
    std::erase_if(read.values, [](const auto& group) { return group.second.empty(); });
    return read.values;
}

// The programs a list names but ours, as GLib reads it; an empty list is as none, and an empty entry
// names none. Each entry without the white space it begins with: GLib trims it from the first entry of
// a value, which the one after ours becomes, and no desktop entry's name begins so.
std::vector<std::string> without(const List& list)
{
    std::vector<std::string> kept;
    if (list)
        for (const std::string& item : *list) {
            const std::string named = item.substr(std::min(item.find_first_not_of(" \t\n\f\r"), item.size()));
            if (item != ours && !named.empty())
                kept.push_back(named);
        }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace views = uninstall::views;
    const auto parts = fuzz::parts(data, size);
    if (parts.size() != 1 || parts[0].find('\0') != std::string_view::npos)
        return 0;
    const std::optional<std::string> current =
        parts[0] == "<none>" ? std::nullopt : std::optional<std::string>(std::string(parts[0]));

    if (current) {
        const auto before = readByGLib(*current);
        const auto taken = views::mimeAppsWithout(*current, type, ours);
        if (before) {
            // Ours also goes from a line that a later one of the same key hides from GLib.
            fuzz::check(taken.has_value() || (!names(before->defaults) && !names(before->added)),
                        "ours is taken away where GLib reads it");
            const auto after = readByGLib(taken.value_or(*current));
            fuzz::check(after.has_value(), "what is left loads");
            fuzz::check(!names(after->defaults) && !names(after->added), "ours is in none of the scheme's lists");
            fuzz::check(others(*after) == others(*before), "every other key keeps its value");
            // A line left with nothing but ours goes, and shows GLib an earlier line of the key, if any.
            for (const auto& [was, is] : {std::pair(before->defaults, after->defaults), {before->added, after->added}})
                if (!without(was).empty())
                    fuzz::check(without(is) == without(was), "the scheme's lists keep every other entry");
        }
        if (!before)
            return 0;
    }

    auto before = current ? readByGLib(*current) : std::optional<Read>(Read{});
    const auto set = views::mimeAppsWithDefault(current, type, ours);
    const std::string now = set ? *set : *current;
    const auto made = readByGLib(now);
    fuzz::check(made.has_value(), "the list with ours loads");
    // A value GLib cannot read as a list stays one it cannot read: ours goes before it all the same.
    const bool readable = !before->values.contains("Default Applications") ||
                          !before->values.at("Default Applications").contains(type) || before->defaults;
    if (readable) {
        fuzz::check(made->defaults && !made->defaults->empty() && made->defaults->front() == ours,
                    "ours is the scheme's first default");
        if (set && before->defaults && (before->defaults->empty() || before->defaults->front() != ours))
            fuzz::check(std::vector(made->defaults->begin() + 1, made->defaults->end()) == *before->defaults,
                        "the user's default stays behind ours");
    }
    fuzz::check(others(*made) == others(*before), "every other key keeps its value");
    fuzz::check(made->added == before->added, "the added associations stay");
    if (!set)
        return 0;

    const auto back = views::mimeAppsWithout(now, type, ours);
    fuzz::check(back.has_value(), "ours can be taken away again");
    const auto gone = readByGLib(*back);
    fuzz::check(gone.has_value(), "what is left loads");
    fuzz::check(others(*gone) == others(*before), "taken away, every other key is as it was");
    if (!without(before->defaults).empty())
        fuzz::check(without(gone->defaults) == without(before->defaults), "the user's default is given back");
    // A header that ends the file without a line end keeps the one that went in after it. A line of the
    // scheme's with an empty list is one ours went into alone: it goes with ours.
    bool emptyLine = false;
    for (std::size_t at = current ? current->find(type) : std::string::npos; at != std::string::npos;
         at = current->find(type, at + 1)) {
        const std::size_t value = current->find_first_not_of(" \t\f", at + std::string_view(type).size());
        if (value != std::string::npos && (*current)[value] == '=') {
            const std::size_t rest = current->find_first_not_of(" \t\f", value + 1);
            emptyLine = emptyLine || rest == std::string::npos || (*current)[rest] == '\n' ||
                        current->compare(rest, 2, "\r\n") == 0;
        }
    }
    if (current && before->hasDefaults && current->find(ours) == std::string::npos && !emptyLine)
        fuzz::check(*back == *current ||
                        (!current->ends_with('\n') && (*back == *current + "\n" || *back == *current + "\r\n")),
                    "the list comes back byte for byte");
    return 0;
}
