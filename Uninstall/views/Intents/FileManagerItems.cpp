#include "Uninstall/views/Intents/FileManagerItems.h"

#include "Uninstall/views/Intents/DesktopEntry.h"
#include "platform/text/Unicode.h"

#include "platform/xml/XMLEvents.h"

#include <algorithm>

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

// Thunar's file is edited where our action lies, byte by byte, and never written anew from what a
// reader made of it: the user's declaration, document type, processing instructions, comments,
// references and white space stay exactly as they were.

constexpr std::string_view thunarDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// What tells the file the program made, when the user had none, from one the user had: Thunar writes
// no comment of its own when it saves the file, so a file it saved since is no longer ours alone.
constexpr std::string_view thunarMark =
    "<!-- Made by Uninstall for its menu item, and taken away with the item while it holds nothing else. -->";

std::string xmlText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Our action as Thunar writes its own: every field, in its order, the empty ones too; one field a line,
// with the file's line end.
std::string thunarAction(const LensItem& lens, std::string_view lineEnd)
{
    const auto field = [&](std::string_view name, const std::string& text) {
        std::string line = "\t\t<" + std::string(name);
        line += text.empty() ? " />" : ">" + xmlText(text) + "</" + std::string(name) + ">";
        return line + std::string(lineEnd);
    };
    std::string action = "<action>" + std::string(lineEnd);
    action += field("icon", "");
    action += field("name", lens.title);
    action += field("submenu", "");
    action += field("unique-id", lens.id);
    // "%f" is the one selected item: Thunar shows an action whose command takes one item only for a
    // selection of one.
    action += field("command", percentsDoubled(shellLine(lensWords(lens))) + " --review %f");
    action += field("description", lens.title);
    action += field("range", "");
    action += field("patterns", "*.app");
    action += field("directories", "");
    return action + "\t</action>";
}

// Thunar's file as read: where its list of actions lies, and each action in it with its id and what it
// holds.
class ThunarFile final : public platform::xml::Events {
public:
    struct Action {
        std::size_t begin = 0;
        std::size_t end = 0;
        /// The text of its first "unique-id".
        std::optional<std::string> id;
        /// Its elements, attributes and texts, but for white space between its fields: what Thunar reads.
        std::vector<std::string> content;
    };

    std::string root;
    platform::xml::Place rootTag;
    platform::xml::Place rootEndTag;
    std::vector<Action> actions;

    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        settle();
        ++depth_;
        if (depth_ == 1) {
            root = name;
            rootTag = place();
            return;
        }
        if (depth_ == 2) {
            inAction_ = name == "action";
            if (inAction_)
                actions.push_back({.begin = place().offset, .end = 0, .id = std::nullopt, .content = {}});
        }
        if (!inAction_)
            return;
        std::string element = "<" + std::string(name);
        // Thunar's reader takes no default from a document type: it reads what the tag holds.
        for (const auto& attribute : attributes)
            if (!attribute.defaulted)
                element.append(" ").append(attribute.name).append("=").append(attribute.value);
        actions.back().content.push_back(std::move(element));
        if (depth_ == 3 && name == "unique-id" && !actions.back().id)
            readingID_ = true;
    }

    void characters(std::string_view text) override
    {
        if (inAction_ && depth_ >= 2)
            text_.append(text);
    }

    void end(std::string_view name) override
    {
        settle();
        if (inAction_ && depth_ >= 2)
            actions.back().content.push_back("/" + std::string(name));
        if (inAction_ && depth_ == 2)
            actions.back().end = place().offset + place().length;
        if (depth_ == 1)
            rootEndTag = place();
        if (depth_ == 3 && readingID_) {
            actions.back().id = std::move(id_);
            readingID_ = false;
        }
        --depth_;
    }

private:
    // A run of text ends where an element starts or ends.
    void settle()
    {
        if (text_.empty())
            return;
        if (readingID_)
            id_ += text_;
        const bool between = depth_ == 2 && text_.find_first_not_of(" \t\n") == std::string::npos;
        if (!between)
            actions.back().content.push_back("t" + text_);
        text_.clear();
    }

    int depth_ = 0;
    bool inAction_ = false;
    bool readingID_ = false;
    std::string id_;
    std::string text_;
};

// The file read as Thunar's list of actions, or why it is none the program can read. Thunar's reader
// takes UTF-8 alone, whatever the file declares.
platform::Result<ThunarFile, std::string> readThunarFile(const std::string& text)
{
    if (!platform::unicode::isValidUTF8(text))
        return std::string("is not UTF-8");
    if (text.find('\0') != std::string::npos)
        return std::string("holds a NUL byte");
    ThunarFile file;
    if (const auto read = platform::xml::replay(text, file, platform::xml::Encoding::utf8); !read)
        return "is not well-formed XML (line " + std::to_string(read.error().line) + ", column " +
               std::to_string(read.error().column) + ": " + read.error().what + ")";
    if (file.root != "actions")
        return "is no list of actions but <" + file.root + ">";
    return file;
}

std::vector<const ThunarFile::Action*> actionsOf(const ThunarFile& file, std::string_view id)
{
    std::vector<const ThunarFile::Action*> found;
    for (const auto& action : file.actions)
        if (action.id == id)
            found.push_back(&action);
    return found;
}

// An action that an entity the file declares holds lies where the entity is referred to: no edit
// there could change it alone.
bool liesAsWritten(const std::string& text, const ThunarFile::Action& action)
{
    return action.begin < action.end && action.end <= text.size() && text[action.begin] == '<' &&
           text[action.end - 1] == '>';
}

std::string lineEndOf(const std::string& text)
{
    const auto first = text.find('\n');
    return first != std::string::npos && first > 0 && text[first - 1] == '\r' ? "\r\n" : "\n";
}

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::string edited(const std::string& text, std::vector<Edit> edits)
{
    std::ranges::sort(edits, {}, &Edit::begin);
    std::string result;
    std::size_t at = 0;
    for (const Edit& edit : edits) {
        result.append(text, at, edit.begin - at).append(edit.text);
        at = edit.end;
    }
    return result.append(text, at);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the list's content begins: right after its start tag.
std::size_t contentStart(const ThunarFile& file) { return file.rootTag.offset + file.rootTag.length; }

// Whether the action is the list's only content as `addition` leaves a list that was one empty tag:
// right after the start tag, a line end and a tab, and right after the action the end tag. No other
// addition leaves an action right before the end tag with only a tab before it on its line.
bool opensEmptyList(const std::string& text, const ThunarFile& file, const ThunarFile::Action& action)
{
    if (file.rootEndTag.length == 0 || action.end != file.rootEndTag.offset)
        return false;
    const std::string_view before =
        std::string_view(text).substr(contentStart(file), action.begin - contentStart(file));
    return before == "\n\t" || before == "\r\n\t";
}

// The action taken out, with the line it stands on when nothing else stands there; the list that was
// one empty tag before ours went in is that tag again. Each undoes `addition` byte for byte.
Edit removal(const std::string& text, const ThunarFile& file, const ThunarFile::Action& action)
{
    if (opensEmptyList(text, file, action))
        return {contentStart(file) - 1, file.rootEndTag.offset + file.rootEndTag.length, "/>"};
    std::size_t lineStart = action.begin;
    while (lineStart > 0 && isBlank(text[lineStart - 1]))
        --lineStart;
    std::size_t after = action.end;
    while (after < text.size() && isBlank(text[after]))
        ++after;
    std::size_t lineEnd = std::string::npos;
    if (text.compare(after, 1, "\n") == 0)
        lineEnd = after + 1;
    else if (text.compare(after, 2, "\r\n") == 0)
        lineEnd = after + 2;
    if (lineStart > 0 && text[lineStart - 1] == '\n' && lineEnd != std::string::npos)
        return {lineStart, lineEnd, ""};
    return {action.begin, action.end, ""};
}

// Our action added last, so that `removal` takes away exactly what went in. Where only white space
// stands between the last markup and the end tag, and the end tag's line holds nothing but blanks
// before it, ours goes on a line of its own before that line: "\t", the action and a line end.
// Otherwise it goes right before the end tag, alone: a text of the user's there stays the text it was,
// and no blank of the user's is taken for a line of ours. A list written as one empty tag is opened by
// taking out its "/" and closed right after ours (`opensEmptyList`).
Edit addition(const std::string& text, const ThunarFile& file, const std::string& action, const std::string& lineEnd)
{
    if (file.rootEndTag.length == 0) {
        std::string tag = text.substr(file.rootTag.offset, file.rootTag.length);
        tag.erase(tag.size() - 2, 1);
        return {file.rootTag.offset, file.rootTag.offset + file.rootTag.length,
                tag + lineEnd + "\t" + action + "</" + file.root + ">"};
    }
    const std::size_t end = file.rootEndTag.offset;
    const std::size_t run = text.find_last_of('>', end - 1) + 1;
    if (text.find_first_not_of(" \t\r\n", run) < end)
        return {end, end, action};
    std::size_t lineStart = end;
    while (lineStart > contentStart(file) && isBlank(text[lineStart - 1]))
        --lineStart;
    if (lineStart > contentStart(file) && text[lineStart - 1] == '\n')
        return {lineStart, lineStart, "\t" + action + lineEnd};
    return {end, end, action};
}

// Whether `text` is a list of actions that holds ours once, as it should be.
bool holdsOursAsItShouldBe(const std::string& text, const LensItem& lens)
{
    const auto file = readThunarFile(text);
    if (!file)
        return false;
    const auto ours = actionsOf(file.value(), lens.id);
    const auto wanted = readThunarFile("<actions>" + thunarAction(lens, "\n") + "</actions>");
    return ours.size() == 1 && wanted && ours.front()->content == wanted.value().actions.front().content;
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
    // XML holds no U+FFFE nor U+FFFF, which a key file carries.
    const auto carries = [&](std::string_view text) {
        return carriesInDesktopFiles(text) &&
               (manager != FileManager::thunar || (text.find("\xEF\xBF\xBE") == std::string_view::npos &&
                                                   text.find("\xEF\xBF\xBF") == std::string_view::npos));
    };
    return carries(lens.program.string()) && (!lens.roots || carries(*lens.roots)) && carries(lens.title) &&
           carries(lens.id);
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
    // current folder, where it starts the script; Folderlens's menu rule says whether this one acts. A
    // name is handed on from that folder, as Folderlens takes nothing that begins as a switch for a path.
    text.append("for item do shift; case $item in /*) set -- \"$@\" \"$item\" ;; *) set -- \"$@\" \"./$item\" ;; esac; "
                "done\n");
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
    if (!current)
        return std::string(thunarDeclaration) + "\n" + std::string(thunarMark) + "\n<actions>\n\t" +
               thunarAction(lens, "\n") + "\n</actions>\n";
    if (holdsOursAsItShouldBe(*current, lens))
        return std::nullopt;
    const auto file = readThunarFile(*current);
    if (!file)
        return std::nullopt;
    const auto ours = actionsOf(file.value(), lens.id);
    if (!std::ranges::all_of(ours, [&](const auto* action) { return liesAsWritten(*current, *action); }))
        return std::nullopt;
    const std::string lineEnd = lineEndOf(*current);
    const std::string action = thunarAction(lens, lineEnd);
    std::vector<Edit> edits;
    // In the place of the one it replaces (the bundle moved), else last; any other of ours goes.
    if (ours.empty())
        edits.push_back(addition(*current, file.value(), action, lineEnd));
    else
        edits.push_back({ours.front()->begin, ours.front()->end, action});
    for (std::size_t index = 1; index < ours.size(); ++index)
        edits.push_back(removal(*current, file.value(), *ours[index]));
    std::string text = edited(*current, std::move(edits));
    // What Thunar would not read as the list with ours in it is not written.
    if (!holdsOursAsItShouldBe(text, lens))
        return std::nullopt;
    return text;
}

std::optional<std::string> thunarActionsWithout(const std::string& current, std::string_view id)
{
    const auto file = readThunarFile(current);
    if (!file)
        return std::nullopt;
    const auto ours = actionsOf(file.value(), id);
    if (ours.empty() || !std::ranges::all_of(ours, [&](const auto* action) { return liesAsWritten(current, *action); }))
        return std::nullopt;
    std::vector<Edit> edits;
    for (const auto* action : ours)
        edits.push_back(removal(current, file.value(), *action));
    std::string text = edited(current, std::move(edits));
    const auto left = readThunarFile(text);
    if (!left || !actionsOf(left.value(), id).empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> thunarFileFault(const std::string& current, std::string_view id)
{
    const auto file = readThunarFile(current);
    if (!file)
        return file.error();
    for (const auto* action : actionsOf(file.value(), id))
        if (!liesAsWritten(current, *action))
            return "holds our action inside an entity it declares";
    return std::nullopt;
}

bool isOurEmptyThunarFile(const std::string& text)
{
    return text == std::string(thunarDeclaration) + "\n" + std::string(thunarMark) + "\n<actions>\n</actions>\n";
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
