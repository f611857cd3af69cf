// The desktop entry and the launcher it names, the watcher's autostart entry, and the items of Dolphin
// and Nemo, for any program and Mac folder: every "Exec" written reads back under the Desktop Entry
// rules as the command meant, the launcher's shell words as the program and its Mac, and an entry is
// left unwritten only when its launcher's path holds what no desktop file carries.
//
// The input's parts: the program's path, the Mac's folder ("<none>" for none), the user's data folder
// (the default one when left out).

#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/views/Intents/DesktopEntry.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "fuzz/DesktopReaders.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Unicode.h"

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The values of every line of `text` that starts with `key`.
std::vector<std::string> valuesOf(const std::string& text, const std::string& key)
{
    std::vector<std::string> values;
    for (std::size_t at = text.find("\n" + key); at != std::string::npos; at = text.find("\n" + key, at + 1)) {
        const auto start = at + 1 + key.size();
        values.push_back(text.substr(start, text.find('\n', start) - start));
    }
    return values;
}

std::optional<Words> execOf(const std::string& raw)
{
    const auto value = fuzz::desktop::keyFileValue(raw);
    if (!value)
        return std::nullopt;
    return fuzz::desktop::execArguments(*value);
}

bool controlFree(std::string_view text)
{
    if (!platform::unicode::isValidUTF8(text))
        return false;
    for (const char32_t point : platform::unicode::codePoints(text))
        if (point < 0x20 || (point >= 0x7f && point < 0xa0))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace views = uninstall::views;
    const auto parts = fuzz::parts(data, size);
    if (parts.size() < 2 || parts.size() > 3)
        return 0;
    const std::string program(parts[0]);
    const std::optional<std::string> roots =
        parts[1] == "<none>" ? std::nullopt : std::optional<std::string>(std::string(parts[1]));
    const std::string dataFolder = parts.size() < 3 ? "/home/me/.local/share" : std::string(parts[2]);
    // No path holds a NUL byte.
    for (const auto part : parts)
        if (part.find('\0') != std::string_view::npos)
            return 0;
    Words meant{program};
    if (roots)
        meant.insert(meant.end(), {"--roots", *roots});

    // The launcher, read by the shell: the program on its Mac, then the launcher's own arguments.
    const std::string script = views::launcherScript(program, roots);
    const auto exec = script.find("\nexec ");
    fuzz::check(script.starts_with("#!/bin/sh\n") && exec != std::string::npos && script.ends_with(" \"$@\"\n"),
                "the launcher is a shell script that hands on its arguments");
    const auto words = fuzz::desktop::shellWords(
        std::string_view(script).substr(exec + 6, script.size() - exec - 6 - std::string_view(" \"$@\"\n").size()));
    fuzz::check(words == meant, "the launcher's shell words are the program on its Mac");

    const std::string launcher = views::launcherFile(dataFolder, "com.kelvarine.tessary.uninstall").string();
    const auto entry = views::desktopEntry("Uninstall", launcher);
    fuzz::check(entry.has_value() == controlFree(launcher), "an entry is written exactly when its launcher carries");
    if (entry) {
        fuzz::check(platform::unicode::isValidUTF8(*entry), "the entry is UTF-8");
        const auto execs = valuesOf(*entry, "Exec=");
        // A launcher the generic opener cannot name is the shell's argument.
        const Words started = views::isPlainPath(launcher) ? Words{launcher} : Words{"/bin/sh", launcher};
        std::vector<Words> expected;
        for (const Words& tail :
             std::vector<Words>{{"%u"}, {"--uninstall-named", ""}, {"--find-leftovers"}, {"--remove-leftovers"}}) {
            expected.push_back(started);
            expected.back().insert(expected.back().end(), tail.begin(), tail.end());
        }
        fuzz::check(execs.size() == 4, "the entry and its three actions each have an Exec");
        for (std::size_t index = 0; index < execs.size(); ++index)
            fuzz::check(execOf(execs[index]) == expected[index], "every Exec reads back as the launcher's command");
    }

    // The watcher's autostart entry, for what its writer lets through.
    Words arguments{"--watch"};
    arguments.push_back(roots.value_or(""));
    if (controlFree(program) && controlFree(arguments.back())) {
        const std::string autostart =
            tessary::ui::LoginItem::entryText("a.b.trashwatch", "Binsentry", program, arguments);
        const auto execs = valuesOf(autostart, "Exec=");
        Words started{program};
        started.insert(started.end(), arguments.begin(), arguments.end());
        fuzz::check(execs.size() == 1 && execOf(execs.front()) == started,
                    "the autostart entry's Exec reads back as the watcher's command");
    }

    // Dolphin's and Nemo's items, written only where they carry.
    const views::LensItem lens{
        .program = program, .roots = roots, .title = "Review Its Files in Uninstall", .id = "a.b.findersync"};
    const std::string item = "/Applications/It's 100% an App.app";
    Words reviewed = meant;
    reviewed.insert(reviewed.end(), {"--review", "%f"});
    const auto dolphin = views::itemText(views::FileManager::dolphin, lens, std::nullopt);
    const auto nemo = views::itemText(views::FileManager::nemo, lens, std::nullopt);
    fuzz::check(dolphin.has_value() == (controlFree(program) && (!roots || controlFree(*roots))),
                "Dolphin's item is written exactly when its paths carry");
    fuzz::check(nemo.has_value() == dolphin.has_value(), "Nemo's item is written exactly when its paths carry");
    if (dolphin) {
        const auto execs = valuesOf(*dolphin, "Exec=");
        fuzz::check(execs.size() == 1 && execOf(execs.front()) == reviewed,
                    "Dolphin's Exec reads back as Folderlens's review");
        const auto value = fuzz::desktop::keyFileValue(valuesOf(*nemo, "Exec=").front());
        fuzz::check(value.has_value(), "Nemo's Exec is a key file's value");
        reviewed.back() = item;
        fuzz::check(fuzz::desktop::shellWords(fuzz::desktop::withSelection(*value, 'F', item)) == reviewed,
                    "Nemo's Exec with the selection in place reads back as Folderlens's review");
    }
    return 0;
}
