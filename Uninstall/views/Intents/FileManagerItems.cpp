#include "Uninstall/views/Intents/FileManagerItems.h"

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "platform/text/Unicode.h"

#include <pugixml.hpp>

#include <sstream>

namespace uninstall::views {

namespace {

// Folderlens and the switch that puts it on the Mac of the copy that installed the item, which the
// scheme handler's entry carries too.
std::vector<std::string> lensWords(const LensItem& lens)
{
    std::vector<std::string> words{lens.program.string()};
    if (lens.roots) {
        words.emplace_back("--roots");
        words.push_back(*lens.roots);
    }
    return words;
}

std::string shellLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& word : words)
        line.append(line.empty() ? "" : " ").append(shellWord(word));
    return line;
}

// Nemo and Thunar read "%%" as one "%" before their own codes ("%F", "%f"), which a path may hold.
std::string percentsDoubled(std::string_view text)
{
    std::string doubled;
    for (const char c : text)
        doubled.append(c == '%' ? "%%" : std::string(1, c));
    return doubled;
}

// A value of a key file (the Desktop Entry rules, GLib's GKeyFile): a backslash, a line end or a
// tab would not read back as itself; in a list, neither would its separator.
std::string keyFileValue(std::string_view text, bool inList = false)
{
    std::string value;
    for (const char c : text) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\t':
            value += "\\t";
            break;
        case ';':
            value += inList ? "\\;" : ";";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string execLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& word : words)
        line.append(line.empty() ? "" : " ").append(execArgument(word));
    return line;
}

void addText(pugi::xml_node parent, const char* name, const std::string& text)
{
    auto node = parent.append_child(name);
    if (!text.empty())
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Our action as Thunar writes its own: every field, in its order, the empty ones too.
void fillThunarAction(pugi::xml_node action, const LensItem& lens)
{
    addText(action, "icon", "");
    addText(action, "name", lens.title);
    addText(action, "submenu", "");
    addText(action, "unique-id", lens.id);
    // "%f" is the one selected item: Thunar shows an action whose command takes one item only for a
    // selection of one.
    auto words = lensWords(lens);
    addText(action, "command", percentsDoubled(shellLine(words)) + " --review %f");
    addText(action, "description", lens.title);
    addText(action, "range", "");
    addText(action, "patterns", "*.app");
    action.append_child("directories");
}

// What marks a Nautilus script as ours, whichever program it starts.
constexpr std::string_view nautilusMark = " (installed by Uninstall, written again at its start).\n";

// A text in a comment line of a script: a line end in it would end the comment.
std::string commentLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

// Whether the top of a document read as a fragment is one element, with nothing beside it but
// comments, processing instructions and declarations.
bool hasOneRoot(const pugi::xml_document& fragment)
{
    int elements = 0;
    for (pugi::xml_node node = fragment.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            ++elements;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

constexpr unsigned thunarParsing = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;

// Thunar's list of actions, read as Thunar reads it; nothing when it is not one, or not a well-formed
// document, whose text the reader would keep in a form it did not have: text outside the one root.
bool readThunarActions(pugi::xml_document& document, const std::string& text)
{
    // Thunar's reader takes UTF-8 alone, and no XML holds a NUL byte, before which ours would stop.
    if (!platform::unicode::isValidUTF8(text) || text.find('\0') != std::string::npos)
        return false;
    // Read as a fragment, the document keeps the text outside its root that a document's reading drops.
    pugi::xml_document fragment;
    if (!fragment.load_buffer(text.data(), text.size(), thunarParsing | pugi::parse_fragment) || !hasOneRoot(fragment))
        return false;
    return document.load_buffer(text.data(), text.size(), thunarParsing) && document.child("actions");
}

pugi::xml_node thunarAction(pugi::xml_node actions, std::string_view id)
{
    for (auto action : actions.children("action"))
        if (action.child("unique-id").text().as_string() == id)
            return action;
    return {};
}

std::string thunarText(const pugi::xml_document& document)
{
    std::ostringstream text;
    // The declaration the file has is one of its nodes; none is added to a file without one.
    document.save(text, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // A carriage return the file held as a reference would read back as a line feed written raw; no
    // other node than a text or a value can hold one once read.
    std::string saved;
    for (const char c : text.str())
        saved.append(c == '\r' ? "&#13;" : std::string(1, c));
    return saved;
}

std::string rawXML(const pugi::xml_node node)
{
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    return text.str();
}

} // namespace

UserFolders UserFolders::of(const std::optional<std::string>& dataHome, const std::optional<std::string>& configHome,
                            const std::string& home)
{
    // The base directory rules: a value that is not an absolute path is as if unset.
    const auto chosen = [&](const std::optional<std::string>& value, const char* fallback) {
        if (value && !value->empty() && value->front() == '/')
            return std::filesystem::path(*value);
        return std::filesystem::path(home) / fallback;
    };
    return {.data = chosen(dataHome, ".local/share"), .config = chosen(configHome, ".config")};
}

std::string_view managerProgram(FileManager manager)
{
    switch (manager) {
    case FileManager::nautilus:
        return "nautilus";
    case FileManager::nemo:
        return "nemo";
    case FileManager::dolphin:
        return "dolphin";
    case FileManager::thunar:
        return "thunar";
    }
    return "";
}

std::filesystem::path itemFile(FileManager manager, const LensItem& lens, const UserFolders& folders)
{
    switch (manager) {
    case FileManager::nautilus: {
        // The script's name is the menu item's title; a "/" would make it a folder.
        std::string name = lens.title;
        for (char& c : name)
            if (c == '/')
                c = '-';
        return folders.data / "nautilus/scripts" / name;
    }
    case FileManager::nemo:
        return folders.data / "nemo/actions" / (lens.id + ".nemo_action");
    case FileManager::dolphin:
        return folders.data / "kio/servicemenus" / (lens.id + ".desktop");
    case FileManager::thunar:
        return folders.config / "Thunar/uca.xml";
    }
    return {};
}

bool itemIsExecutable(FileManager manager)
{
    return manager == FileManager::nautilus || manager == FileManager::dolphin;
}

bool itemCarries(FileManager manager, const LensItem& lens)
{
    if (manager == FileManager::nautilus)
        return true;
    return carriesInDesktopFiles(lens.program.string()) && (!lens.roots || carriesInDesktopFiles(*lens.roots)) &&
           carriesInDesktopFiles(lens.title) && carriesInDesktopFiles(lens.id);
}

std::optional<std::string> itemText(FileManager manager, const LensItem& lens,
                                    const std::optional<std::string>& current)
{
    if (!itemCarries(manager, lens))
        return std::nullopt;
    std::string text;
    switch (manager) {
    case FileManager::nautilus:
        text = nautilusScript(lens);
        break;
    case FileManager::nemo:
        text = nemoAction(lens);
        break;
    case FileManager::dolphin:
        text = dolphinServiceMenu(lens);
        break;
    case FileManager::thunar:
        return thunarActions(current, lens);
    }
    if (current == text)
        return std::nullopt;
    return text;
}

std::string shellWord(std::string_view word)
{
    if (isPlainPath(word))
        return std::string(word);
    std::string quoted = "'";
    for (const char c : word)
        quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
    return quoted + "'";
}

std::string nautilusScript(const LensItem& lens)
{
    const std::string lensLine = shellLine(lensWords(lens));
    std::string text = "#!/bin/sh\n";
    text.append("# ").append(commentLine(lens.title)).append(nautilusMark);
    // Nautilus offers its scripts for every selection, naming the selected items relative to the
    // current folder, where it starts the script; Folderlens's menu rule says whether this one acts.
    text.append(lensLine).append(" --menu 0 \"$@\" >/dev/null || exit 0\n");
    text.append("exec ").append(lensLine).append(" --review \"$@\"\n");
    return text;
}

std::string nemoAction(const LensItem& lens)
{
    // Nemo reads Exec as a GLib command line after it put the selection in place of "%F"; its own
    // filters come first, then the menu rule, which Nemo runs as the condition "exec".
    const std::string lensLine = percentsDoubled(shellLine(lensWords(lens)));
    std::string text = "[Nemo Action]\n";
    text.append("Name=").append(keyFileValue(lens.title)).append("\n");
    text.append("Comment=").append(keyFileValue(lens.title)).append("\n");
    text.append("Exec=").append(keyFileValue(lensLine + " --review %F")).append("\n");
    text.append("Selection=s\nExtensions=app;\n");
    text.append("Conditions=").append(keyFileValue("exec " + lensLine + " --menu 0 %F", true)).append(";\n");
    return text;
}

std::string dolphinServiceMenu(const LensItem& lens)
{
    // An app is a folder: Dolphin offers the item for one local folder, and Folderlens's review
    // refuses one that is no app in an Applications folder.
    std::string text = "[Desktop Entry]\nType=Service\n";
    text.append("Name=").append(keyFileValue(lens.title)).append("\n");
    text.append("MimeType=inode/directory;\nActions=review;\n");
    text.append("X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nX-KDE-Protocols=file\n");
    text.append("X-KDE-MinNumberOfUrls=1\nX-KDE-MaxNumberOfUrls=1\n");
    text.append("\n[Desktop Action review]\n");
    text.append("Name=").append(keyFileValue(lens.title)).append("\n");
    text.append("Exec=").append(execLine(lensWords(lens))).append(" --review %f\n");
    return text;
}

std::optional<std::string> thunarActions(const std::optional<std::string>& current, const LensItem& lens)
{
    // A path Thunar's XML cannot carry would break the whole file, the user's own actions with it.
    if (!itemCarries(FileManager::thunar, lens))
        return std::nullopt;
    pugi::xml_document document;
    if (current) {
        if (!readThunarActions(document, *current))
            return std::nullopt;
    } else {
        auto declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        document.append_child("actions");
    }
    pugi::xml_document wanted;
    fillThunarAction(wanted.append_child("action"), lens);
    auto actions = document.child("actions");
    const pugi::xml_node ours = thunarAction(actions, lens.id);
    if (ours && rawXML(ours) == rawXML(wanted.first_child()))
        return std::nullopt;
    // In the place of the one it replaces (the bundle moved), else last.
    auto placed =
        ours ? actions.insert_copy_before(wanted.first_child(), ours) : actions.append_copy(wanted.first_child());
    if (!placed)
        return std::nullopt;
    if (ours)
        actions.remove_child(ours);
    return thunarText(document);
}

std::optional<std::string> thunarActionsWithout(const std::string& current, std::string_view id)
{
    pugi::xml_document document;
    if (!readThunarActions(document, current))
        return std::nullopt;
    auto actions = document.child("actions");
    const pugi::xml_node ours = thunarAction(actions, id);
    if (!ours)
        return std::nullopt;
    actions.remove_child(ours);
    return thunarText(document);
}

bool isOurItemFile(FileManager manager, const LensItem& lens, const std::string& current)
{
    switch (manager) {
    case FileManager::nautilus:
        return current.starts_with("#!/bin/sh\n") && current.find(nautilusMark) != std::string::npos;
    case FileManager::nemo:
    case FileManager::dolphin:
        // Named by the extension's identifier.
        return !lens.id.empty();
    case FileManager::thunar:
        return false;
    }
    return false;
}

} // namespace uninstall::views
