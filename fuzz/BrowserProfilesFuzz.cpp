// Browser profiles and extension manifests from outside, read from a Mac built in memory: the scan
// never crashes; every extension found has one profile per copy, each copy exactly one extension
// path, its icon a file inside it reached through no link, and its size not negative; the list holds
// each browser's extension once, in order; removing one moves only its copies.
//
// The input's parts: a Chrome profile's "Preferences" and "Secure Preferences", an extension's
// "manifest.json" and its "_locales/en/messages.json", then entries inside the extension's version
// folder, one a line ("<path>" a file, "<path>/" a folder, "<path> -> <target>" a link), Firefox's
// "extensions.json", and the names of the files in Firefox's "extensions" folder, one a line.

#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <string>

namespace {

std::vector<std::string_view> profileLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };

    const Roots roots = Roots::under(ItemPath("/"));
    const auto bases = BrowserExtensions::bases(roots);
    const ItemPath chrome = bases.front().folder.appending("Default");
    const ItemPath firefox = bases.back().folder.appending("abc.default");
    MemoryFileSystem fs(platform::Date{1'700'000'000});
    fs.addFile(chrome.appending("Preferences"), fuzz::bytes(part(0)));
    fs.addFile(chrome.appending("Secure Preferences"), fuzz::bytes(part(1)));
    for (const char* id : {"abcdefghijklmnop", "ponmlkjihgfedcba"}) {
        const ItemPath version = chrome.appending({"Extensions", id, "1.0_0"});
        fs.addFile(version.appending("manifest.json"), fuzz::bytes(part(2)));
        fs.addFile(version.appending({"_locales", "en", "messages.json"}), fuzz::bytes(part(3)));
        for (const auto line : profileLines(part(4))) {
            if (const std::size_t arrow = line.find(" -> "); arrow != std::string_view::npos)
                fs.addLink(version.appending(line.substr(0, arrow)).string(), line.substr(arrow + 4));
            else if (line.ends_with('/'))
                fs.addFolder(version.appending(line).string());
            else
                fs.addFile(version.appending(line), fuzz::bytes("icon"));
        }
    }
    fs.addFile(firefox.appending("extensions.json"), fuzz::bytes(part(5)));
    fs.addFolder(firefox.appending("extensions").string());
    for (const auto line : profileLines(part(6)))
        fs.addFile(firefox.appending("extensions").appending(line), fuzz::bytes("xpi"));

    const auto extensions = BrowserExtensions::scan(roots, fs);
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        const BrowserExtension& extension = extensions[i];
        fuzz::check(!extension.paths.empty() && extension.paths.size() == extension.profiles.size(),
                    "an extension has one profile per copy");
        for (const auto& path : extension.paths)
            fuzz::check(BrowserExtensions::isExtensionPath(path, bases), "each copy is an extension's path");
        fuzz::check(extension.size >= 0, "an extension's size is not negative");
        if (extension.icon) {
            fuzz::check(extension.browser != Browser::firefox, "a Firefox extension has no icon");
            const bool inside = std::any_of(extension.paths.begin(), extension.paths.end(),
                                            [&](const ItemPath& path) { return extension.icon->isInside(path); });
            fuzz::check(inside && !hasDotParts(extension.icon->string()) && !fs.hasLinkAbove(*extension.icon) &&
                            fs.node(*extension.icon) && fs.node(*extension.icon)->kind == Node::Kind::file,
                        "an icon is a file inside its extension, reached through no link");
        }
        if (i > 0) {
            const BrowserExtension& before = extensions[i - 1];
            fuzz::check(static_cast<int>(before.browser) < static_cast<int>(extension.browser) ||
                            (before.browser == extension.browser && before.id < extension.id),
                        "extensions are listed once each, by browser and then by identifier");
        }
        for (const auto& match : BrowserExtensions::findings(extension, fs).matches)
            fuzz::check(std::find(extension.paths.begin(), extension.paths.end(), match.path) != extension.paths.end(),
                        "removing an extension moves only its copies");
    }
    return 0;
}
