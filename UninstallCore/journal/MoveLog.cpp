#include "UninstallCore/journal/MoveLog.h"

#include "UninstallCore/journal/CoderText.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

namespace {

constexpr std::string_view prefix = "moves-";
constexpr std::string_view suffix = ".log";

/// Whether a file name is a log's: a log set aside carries a stamp after a dot in the middle.
bool isLogName(std::string_view name)
{
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix) &&
           name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()).find('.') == std::string_view::npos;
}

} // namespace

// Found by the coder's lookup, so in the type's own namespace.
static void to_json(JSON& value, const MoveLog::Header& header)
{
    value = JSON::object();
    json::put(value, "run", header.run);
    json::put(value, "purpose", header.purpose);
    json::put(value, "appNames", header.appNames);
    json::put(value, "appIDs", header.appIDs);
    json::put(value, "appTeams", header.appTeams);
    json::put(value, "trashFolders", header.trashFolders);
    json::put(value, "target", header.target);
    json::put(value, "started", header.started);
}

static void from_json(const JSON& value, MoveLog::Header& header)
{
    header.run = json::field<platform::UUID>(value, "run");
    header.purpose = json::field<Purpose>(value, "purpose");
    header.appNames = json::field<std::vector<std::string>>(value, "appNames");
    header.appIDs = json::field<std::vector<std::string>>(value, "appIDs");
    header.appTeams = json::field<std::optional<std::vector<std::optional<std::string>>>>(value, "appTeams");
    header.trashFolders = json::field<std::vector<ItemPath>>(value, "trashFolders");
    header.target = json::field<std::optional<platform::UUID>>(value, "target");
    header.started = json::field<platform::Date>(value, "started");
}

namespace {

JSON lineOf(const char* key, const auto& value)
{
    JSON line = JSON::object();
    json::put(line, key, value);
    return line;
}

/// One line after the header; nothing for a line that is not one.
std::optional<MoveLog::Line> readLine(const JSON& line)
{
    if (!line.is_object() || line.size() != 1)
        return std::nullopt;
    const auto only = line.begin();
    const std::string& key = only.key();
    const JSON& value = only.value();
    if (key == "moving")
        return json::decode<MovingItem>(value);
    if (key == "entry")
        return json::decode<JournalEntry>(value);
    if (key == "skip")
        return json::decode<Skip>(value);
    if (key == "finished")
        return MoveLog::Finished{json::decode<platform::Date>(value)};
    return std::nullopt;
}

/// The header a first line holds; nothing for a line that is not exactly one.
std::optional<MoveLog::Header> headerOf(const std::optional<JSON>& line)
{
    if (!line || !line->is_object() || line->size() != 1 || !line->contains("header"))
        return std::nullopt;
    try {
        return json::decode<MoveLog::Header>(line->at("header"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The lines of a text that hold anything.
std::size_t countLines(std::string_view text)
{
    std::size_t lines = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            ++lines;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

const ItemPath& pathOf(const MoveLog::Line& line)
{
    static const ItemPath none;
    if (const auto* entry = std::get_if<JournalEntry>(&line))
        return entry->original;
    if (const auto* skip = std::get_if<Skip>(&line))
        return skip->path;
    if (const auto* item = std::get_if<MovingItem>(&line))
        return item->path;
    return none;
}

} // namespace

JournalEntry MovingItem::entry(const ItemPath& trashed) const
{
    return JournalEntry{.original = path,
                        .trashed = trashed,
                        .owner = owner,
                        .mode = mode,
                        .size = size,
                        .fileID = fileID,
                        .kind = kind,
                        .viaHelper = viaHelper};
}

std::string MoveLog::movingLine(const MovingItem& item)
{
    std::string text;
    text.reserve(320);
    CoderText line(text);
    line.open();
    line.key("moving");
    line.open();
    line.number("device", item.device);
    line.number("fileID", item.fileID);
    if (!line.string("kind", rawValue(item.kind)))
        return json::dump(lineOf("moving", item));
    line.number("mode", item.mode);
    line.number("owner", item.owner);
    if (!line.string("path", item.path.string()))
        return json::dump(lineOf("moving", item));
    line.number("size", item.size);
    line.boolean("viaHelper", item.viaHelper);
    line.close();
    line.close();
    return text;
}

std::string MoveLog::entryLine(const JournalEntry& entry)
{
    std::string text;
    text.reserve(320);
    CoderText line(text);
    line.open();
    line.key("entry");
    if (!line.entry(entry))
        return json::dump(lineOf("entry", entry));
    line.close();
    return text;
}

namespace {

/// Adds the skip's line to the text; the coder writes a skip beyond ASCII, and throws for one that is no
/// UTF-8, leaving the text as it was.
void appendSkipLine(std::string& text, const Skip& skip)
{
    const std::size_t before = text.size();
    CoderText line(text);
    line.open();
    line.key("skip");
    if (line.skip(skip)) {
        line.close();
        return;
    }
    text.resize(before);
    text.append(json::dump(lineOf("skip", skip)));
}

} // namespace

std::string MoveLog::skipLine(const Skip& skip)
{
    std::string text;
    text.reserve(160);
    appendSkipLine(text, skip);
    return text;
}

void to_json(JSON& value, const MovingItem& item)
{
    value = JSON::object();
    json::put(value, "path", item.path);
    json::put(value, "device", item.device);
    json::put(value, "fileID", item.fileID);
    json::put(value, "kind", item.kind);
    json::put(value, "owner", item.owner);
    json::put(value, "mode", item.mode);
    json::put(value, "size", item.size);
    json::put(value, "viaHelper", item.viaHelper);
}

void from_json(const JSON& value, MovingItem& item)
{
    item.path = json::field<ItemPath>(value, "path");
    item.device = json::field<std::int32_t>(value, "device");
    item.fileID = json::field<std::uint64_t>(value, "fileID");
    item.kind = json::field<Kind>(value, "kind");
    item.owner = json::field<std::uint32_t>(value, "owner");
    item.mode = json::field<std::uint16_t>(value, "mode");
    item.size = json::field<std::int64_t>(value, "size");
    item.viaHelper = json::field<bool>(value, "viaHelper");
}

// Writing.

MoveLog::MoveLog(std::filesystem::path folder, std::optional<platform::UUID> target)
    : folder_(std::move(folder)), target_(target)
{
}

std::string MoveLog::fileName(const platform::UUID& run)
{
    return std::string(prefix).append(run.string()).append(suffix);
}

std::optional<std::filesystem::path> MoveLog::file() const
{
    const std::lock_guard guard(lock_);
    if (!file_)
        return std::nullopt;
    return std::filesystem::path(file_->path());
}

platform::Result<void> MoveLog::begin(const JournalRun& run, const std::vector<ItemPath>& trashFolders)
{
    const Header header{.run = run.id,
                        .purpose = run.purpose,
                        .appNames = run.appNames,
                        .appIDs = run.appIDs,
                        .appTeams = run.appTeams,
                        .trashFolders = trashFolders,
                        .target = target_,
                        .started = platform::Date::now()};
    const std::string text = json::dump(lineOf("header", header));
    const std::lock_guard guard(lock_);
    const std::filesystem::path path = folder_ / fileName(run.id);
    // A file that cannot be looked at counts as there: only a file this call made goes again.
    std::error_code unknown;
    const bool existed = std::filesystem::symlink_status(path, unknown).type() != std::filesystem::file_type::not_found;
    auto opened = platform::files::AppendFile::open(path.string());
    if (!opened)
        return opened.error();
    auto written = opened.value().appendLine(text);
    if (!written) {
        // A log without its header names no run, and the removal moves nothing without one: a full
        // disk leaves no file behind that the next start would have to judge.
        if (!existed)
            remove(path);
        return written;
    }
    file_.emplace(std::move(opened).value());
    return written;
}

platform::Result<void> MoveLog::moving(const MovingItem& item)
{
    const std::string text = movingLine(item);
    const std::lock_guard guard(lock_);
    if (!file_)
        return platform::FileError::writeUnknown("The move log was not begun.");
    return file_->appendLine(text);
}

void MoveLog::write(const JSON& line) { write(json::dump(line)); }

void MoveLog::write(const std::string& text)
{
    const std::lock_guard guard(lock_);
    // What moved is in the run the removal returns; a line that cannot be written only leaves the
    // next start to find the item in the Trash by its inode.
    if (file_)
        (void)file_->appendLine(text);
}

void MoveLog::moved(const JournalEntry& entry) { write(entryLine(entry)); }

void MoveLog::skipped(const Skip& skip) { write(skipLine(skip)); }

void MoveLog::skippedAll(std::span<const Skip> skips)
{
    std::string text;
    text.reserve(skips.size() * 160);
    for (const Skip& skip : skips) {
        const std::size_t before = text.size();
        if (!text.empty())
            text += '\n';
        try {
            appendSkipLine(text, skip);
        } catch (const std::exception&) {
            text.resize(before);
        }
    }
    if (!text.empty())
        write(text);
}

void MoveLog::finished(const JournalRun& run) { write(lineOf("finished", run.date)); }

void MoveLog::discard()
{
    const std::lock_guard guard(lock_);
    if (!file_)
        return;
    remove(file_->path());
    file_.reset();
}

// Reading.

MoveLog::Record MoveLog::read(const platform::Bytes& data)
{
    Record record;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const auto parsed = json::parse(line);
        if (first) {
            // The lines of a log without a header belong to no run that can be named: none is taken,
            // and all count as unread.
            first = false;
            record.header = headerOf(parsed);
            if (!record.header) {
                record.unread = 1 + countLines(text.substr(std::min(start, text.size())));
                return record;
            }
            continue;
        }
        try {
            if (parsed)
                if (auto read = readLine(*parsed)) {
                    record.lines.push_back(std::move(*read));
                    continue;
                }
        } catch (const std::exception&) {
            // A line of the wrong shape is passed over like a torn one.
        }
        ++record.unread;
    }
    return record;
}

std::vector<MoveLog::Record> MoveLog::pending(const std::filesystem::path& folder)
{
    std::vector<Record> records;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isLogName(it->path().filename().string()))
            continue;
        const auto data = platform::files::read(it->path().string());
        if (!data)
            continue;
        Record record = read(data.value());
        record.file = it->path();
        records.push_back(std::move(record));
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        const auto started = [](const Record& r) {
            return r.header ? r.header->started : platform::Date::distantPast();
        };
        if (started(a) != started(b))
            return started(a) < started(b);
        return a.file < b.file;
    });
    return records;
}

platform::Result<std::filesystem::path> MoveLog::setAside(const std::filesystem::path& file)
{
    return JournalFile::setAside(file, "log");
}

void MoveLog::remove(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// Rebuilding.

JournalRun MoveLog::Record::run() const
{
    JournalRun run;
    if (!header)
        return run;
    run.id = header->run;
    run.date = header->started;
    run.purpose = header->purpose;
    run.appNames = header->appNames;
    run.appIDs = header->appIDs;
    run.appTeams = header->appTeams;
    for (const Line& line : lines) {
        if (const auto* entry = std::get_if<JournalEntry>(&line))
            run.entries.push_back(*entry);
        else if (const auto* skip = std::get_if<Skip>(&line))
            run.skipped.push_back(*skip);
        else if (const auto* finished = std::get_if<Finished>(&line))
            run.date = finished->date;
    }
    return run;
}

std::vector<MovingItem> MoveLog::Record::unfinished() const
{
    // A batch announces all its items before it moves any, so the ends are matched by path: an end
    // closes the first item of its path still open. Looked up by path, as a batch may be large.
    std::vector<const MovingItem*> begun;
    std::unordered_map<ItemPath, std::deque<std::size_t>> openByPath;
    std::vector<bool> ended;
    for (const Line& line : lines) {
        if (const auto* item = std::get_if<MovingItem>(&line)) {
            openByPath[item->path].push_back(begun.size());
            begun.push_back(item);
            ended.push_back(false);
            continue;
        }
        const auto open = openByPath.find(pathOf(line));
        if (open == openByPath.end() || open->second.empty())
            continue;
        ended[open->second.front()] = true;
        open->second.pop_front();
    }
    std::vector<MovingItem> open;
    for (std::size_t i = 0; i < begun.size(); ++i)
        if (!ended[i])
            open.push_back(*begun[i]);
    return open;
}

JournalRun MoveLog::Record::rebuilt(const FileSystem& fs) const
{
    JournalRun result = run();
    const auto open = unfinished();
    if (open.empty())
        return result;
    // Moves keep an item's device and inode; each Trash folder is listed once.
    std::map<std::pair<std::int32_t, std::uint64_t>, ItemPath> trashed;
    std::set<ItemPath> recorded;
    for (const auto& entry : result.entries)
        recorded.insert(entry.trashed);
    for (const ItemPath& folder : header ? header->trashFolders : std::vector<ItemPath>{})
        for (const Node& child : fs.children(folder))
            if (!recorded.contains(child.path))
                trashed.emplace(std::pair(child.device, child.fileID), child.path);
    for (const MovingItem& item : open) {
        const auto now = fs.node(item.path);
        if (now && now->fileID == item.fileID && now->device == item.device)
            continue;
        const auto found = trashed.find({item.device, item.fileID});
        if (found != trashed.end()) {
            result.entries.push_back(item.entry(found->second));
            trashed.erase(found);
        } else {
            result.skipped.push_back(Skip{.path = item.path, .why = Skip::Why::notFound, .detail = std::nullopt});
        }
    }
    return result;
}

} // namespace uninstall
