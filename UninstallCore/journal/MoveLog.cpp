#include "UninstallCore/journal/MoveLog.h"

#include "UninstallCore/journal/CoderText.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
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

/// The run a log's header begins, dated when it began, with no entry or skip yet.
JournalRun runOf(const MoveLog::Header& header)
{
    JournalRun run;
    run.id = header.run;
    run.date = header.started;
    run.purpose = header.purpose;
    run.appNames = header.appNames;
    run.appIDs = header.appIDs;
    run.appTeams = header.appTeams;
    return run;
}

/// A line as the log's own writer writes it straight (`MoveLog::movingLine`, `entryLine`, `skipLine`),
/// read straight: exactly the keys it writes, in its order, strings of ASCII without escapes, integers in
/// plain decimal. A line it reads is read as the coder reads it; it passes any other text by, which the
/// coder then reads. Most lines of a log are such lines, and read so they cost a small part of what the
/// coder's parse of them costs.
class PlainLine {
public:
    explicit PlainLine(std::string_view text) : rest_(text) {}

    /// The rest begins with the text, which is passed.
    bool literal(std::string_view text)
    {
        if (!rest_.starts_with(text))
            return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    /// The key of an object's first member when `first`, else of a later one; nothing is passed when the
    /// rest begins with another, so that a key may be looked for again as another.
    bool key(std::string_view name, bool first = false)
    {
        const std::string_view before = first ? "{\"" : ",\"";
        const std::string_view after = "\":";
        if (!(rest_.starts_with(before) && rest_.substr(before.size()).starts_with(name) &&
              rest_.substr(before.size() + name.size()).starts_with(after)))
            return false;
        rest_.remove_prefix(before.size() + name.size() + after.size());
        return true;
    }
    std::optional<std::string_view> string()
    {
        if (!literal("\""))
            return std::nullopt;
        for (std::size_t at = 0; at < rest_.size(); ++at) {
            const auto byte = static_cast<unsigned char>(rest_[at]);
            if (byte == '"') {
                const std::string_view value = rest_.substr(0, at);
                rest_.remove_prefix(at + 1);
                return value;
            }
            if (byte < 0x20 || byte >= 0x80 || byte == '\\')
                return std::nullopt;
        }
        return std::nullopt;
    }
    /// An integer of the type's range, its digits without a leading zero, negative only when signed.
    template <typename Integer>
    std::optional<Integer> integer()
    {
        const std::size_t sign = rest_.starts_with('-') ? 1 : 0;
        std::size_t end = sign;
        while (end < rest_.size() && rest_[end] >= '0' && rest_[end] <= '9')
            ++end;
        const std::size_t digits = end - sign;
        if (digits == 0 || (digits > 1 && rest_[sign] == '0') || (sign && rest_[sign] == '0'))
            return std::nullopt;
        Integer value{};
        const auto [stop, error] = std::from_chars(rest_.data(), rest_.data() + end, value);
        if (error != std::errc() || stop != rest_.data() + end)
            return std::nullopt;
        rest_.remove_prefix(end);
        return value;
    }
    std::optional<bool> boolean()
    {
        if (literal("true"))
            return true;
        if (literal("false"))
            return false;
        return std::nullopt;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::optional<MoveLog::Line> plainMoving(PlainLine& text)
{
    MovingItem item;
    std::optional<std::int32_t> device;
    std::optional<std::uint64_t> fileID;
    std::optional<std::string_view> kind, path;
    std::optional<std::uint16_t> mode;
    std::optional<std::uint32_t> owner;
    std::optional<std::int64_t> size;
    std::optional<bool> viaHelper;
    if (!(text.key("device", true) && (device = text.integer<std::int32_t>()) && text.key("fileID") &&
          (fileID = text.integer<std::uint64_t>()) && text.key("kind") && (kind = text.string()) && text.key("mode") &&
          (mode = text.integer<std::uint16_t>()) && text.key("owner") && (owner = text.integer<std::uint32_t>()) &&
          text.key("path") && (path = text.string()) && text.key("size") && (size = text.integer<std::int64_t>()) &&
          text.key("viaHelper") && (viaHelper = text.boolean()) && text.literal("}}") && text.atEnd()))
        return std::nullopt;
    const auto named = kindNamed(*kind);
    if (!named)
        return std::nullopt;
    return MovingItem{.path = ItemPath(std::string(*path)),
                      .device = *device,
                      .fileID = *fileID,
                      .kind = *named,
                      .owner = *owner,
                      .mode = *mode,
                      .size = *size,
                      .viaHelper = *viaHelper};
}

std::optional<MoveLog::Line> plainEntry(PlainLine& text)
{
    std::optional<std::uint64_t> fileID;
    std::optional<std::string_view> kind, original, trashed;
    std::optional<std::uint16_t> mode;
    std::optional<std::uint32_t> owner;
    std::optional<std::int64_t> size;
    std::optional<bool> viaHelper;
    if (!(text.key("fileID", true) && (fileID = text.integer<std::uint64_t>()) && text.key("kind") &&
          (kind = text.string()) && text.key("mode") && (mode = text.integer<std::uint16_t>()) &&
          text.key("original") && (original = text.string()) && text.key("owner") &&
          (owner = text.integer<std::uint32_t>()) && text.key("size") && (size = text.integer<std::int64_t>()) &&
          text.key("trashed") && (trashed = text.string()) && text.key("viaHelper") && (viaHelper = text.boolean()) &&
          text.literal("}}") && text.atEnd()))
        return std::nullopt;
    const auto named = kindNamed(*kind);
    if (!named)
        return std::nullopt;
    return JournalEntry{.original = ItemPath(std::string(*original)),
                        .trashed = ItemPath(std::string(*trashed)),
                        .owner = *owner,
                        .mode = *mode,
                        .size = *size,
                        .fileID = *fileID,
                        .kind = *named,
                        .viaHelper = *viaHelper};
}

std::optional<MoveLog::Line> plainSkip(PlainLine& text)
{
    std::optional<std::string_view> detail, path, why;
    const bool detailed = text.key("detail", true);
    if (detailed && !(detail = text.string()))
        return std::nullopt;
    if (!(text.key("path", !detailed) && (path = text.string()) && text.key("why") && (why = text.string()) &&
          text.literal("}}") && text.atEnd()))
        return std::nullopt;
    const auto named = skipWhyNamed(*why);
    if (!named)
        return std::nullopt;
    return Skip{.path = ItemPath(std::string(*path)),
                .why = *named,
                .detail = detail ? std::optional<std::string>(*detail) : std::nullopt};
}

/// The line read straight, when it is one the writer writes straight; else nothing.
std::optional<MoveLog::Line> plainLine(std::string_view line)
{
    PlainLine text(line);
    if (text.literal("{\"moving\":"))
        return plainMoving(text);
    if (text.literal("{\"entry\":"))
        return plainEntry(text);
    if (text.literal("{\"skip\":"))
        return plainSkip(text);
    return std::nullopt;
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
    // The lines go in writes of whole lines, each of a text below the size from which the allocator maps
    // a block of its own: one text of every line, megabytes long, would come as fresh pages of memory
    // twice over (the text and the line the file adds its line feed to), each page a fault to the system.
    constexpr std::size_t most = 192 * 1024;
    std::string text;
    text.reserve(most);
    for (const Skip& skip : skips) {
        const std::size_t before = text.size();
        if (!text.empty())
            text += '\n';
        try {
            appendSkipLine(text, skip);
        } catch (const std::exception&) {
            text.resize(before);
        }
        if (text.size() >= most - 4096) {
            write(text);
            text.clear();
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

struct MoveLog::Reader::File {
    /// The most a read takes of the file at once.
    static constexpr std::size_t largestBlock = std::size_t(1) << 20;

    std::FILE* stream = nullptr;
    /// A block as large as the file, and one byte more so that its first read sees the end, within the
    /// largest.
    std::size_t capacity = largestBlock;
    std::unique_ptr<char[]> block;
    /// The bytes of the block not read yet.
    std::size_t at = 0;
    std::size_t size = 0;
    bool ended = false;

    ~File()
    {
        if (stream)
            std::fclose(stream);
    }
};

std::optional<MoveLog::Reader> MoveLog::Reader::open(const std::filesystem::path& file)
{
    const std::string path = file.string();
    // Only a regular file is opened: a named pipe in a log's place would block the open until a writer
    // came.
    if (platform::files::openAndClose(path) != 0)
        return std::nullopt;
    auto opened = std::make_unique<File>();
    opened->stream = std::fopen(path.c_str(), "rb");
    if (!opened->stream)
        return std::nullopt;
    std::error_code unknown;
    const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
    if (!unknown)
        opened->capacity = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes + 1, File::largestBlock));
    opened->block = std::make_unique_for_overwrite<char[]>(opened->capacity);
    return Reader(std::move(opened));
}

MoveLog::Reader::Reader(std::string_view text) : text_(text) {}
MoveLog::Reader::Reader(std::unique_ptr<File> file) : file_(std::move(file)) {}
MoveLog::Reader::Reader(Reader&&) noexcept = default;
MoveLog::Reader& MoveLog::Reader::operator=(Reader&&) noexcept = default;
MoveLog::Reader::~Reader() = default;

std::optional<std::string_view> MoveLog::Reader::nextText()
{
    if (!file_) {
        if (text_.empty())
            return std::nullopt;
        const std::size_t end = std::min(text_.find('\n'), text_.size());
        const std::string_view line = text_.substr(0, end);
        text_.remove_prefix(std::min(end + 1, text_.size()));
        return line;
    }
    File& file = *file_;
    carried_.clear();
    bool carrying = false;
    for (;;) {
        if (file.at < file.size) {
            const char* const start = file.block.get() + file.at;
            const std::size_t left = file.size - file.at;
            const auto* feed = static_cast<const char*>(std::memchr(start, '\n', left));
            if (feed) {
                const auto length = static_cast<std::size_t>(feed - start);
                file.at += length + 1;
                if (!carrying)
                    return std::string_view(start, length);
                carried_.append(start, length);
                return std::string_view(carried_);
            }
            // The line goes on in the next block.
            carried_.append(start, left);
            carrying = true;
            file.at = file.size;
        }
        if (file.ended) {
            if (!carrying)
                return std::nullopt;
            return std::string_view(carried_);
        }
        file.size = std::fread(file.block.get(), 1, file.capacity, file.stream);
        file.at = 0;
        if (file.size < file.capacity) {
            file.ended = true;
            failed_ = std::ferror(file.stream) != 0;
        }
        if (failed_)
            return std::nullopt;
    }
}

std::optional<MoveLog::Header> MoveLog::Reader::header()
{
    if (std::exchange(headerRead_, true))
        return std::nullopt;
    while (const auto line = nextText()) {
        if (line->empty())
            continue;
        auto header = headerOf(json::parse(*line));
        if (header) {
            headed_ = true;
            return header;
        }
        // The lines of a log without a header belong to no run that can be named: none is taken, and all
        // count as unread.
        ++unread_;
        while (const auto rest = nextText())
            if (!rest->empty())
                ++unread_;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<MoveLog::Line> MoveLog::Reader::next()
{
    if (!headerRead_)
        (void)header();
    if (!headed_)
        return std::nullopt;
    while (const auto line = nextText()) {
        if (line->empty())
            continue;
        if (auto plain = plainLine(*line))
            return plain;
        try {
            if (const auto parsed = json::parse(*line))
                if (auto read = readLine(*parsed))
                    return read;
        } catch (const std::exception&) {
            // A line of the wrong shape is passed over like a torn one.
        }
        ++unread_;
    }
    return std::nullopt;
}

MoveLog::Record MoveLog::read(const platform::Bytes& data)
{
    Record record;
    Reader reader(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    record.header = reader.header();
    while (auto line = reader.next())
        record.lines.push_back(std::move(*line));
    record.unread = reader.unread();
    return record;
}

std::vector<std::filesystem::path> MoveLog::pending(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> logs;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isLogName(it->path().filename().string()))
            logs.push_back(it->path());
    std::sort(logs.begin(), logs.end());
    return logs;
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
    if (!header)
        return JournalRun();
    JournalRun run = runOf(*header);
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

namespace {

/// The values of a held list, looked up as the lines of a log come: most often the log tells them in the
/// list's order, one after the other, and the next one in the list is the one looked for; else they are
/// looked up by their hash, indexed the first time one is out of turn, as a run may hold hundreds of
/// thousands of entries.
template <typename T>
class HeldValues {
public:
    explicit HeldValues(const std::vector<T>* values) : values_(values) {}

    /// The position in the list of a value equal to `value`; nothing when it holds none.
    std::optional<std::size_t> find(const T& value)
    {
        if (!values_)
            return std::nullopt;
        if (next_ < values_->size() && (*values_)[next_] == value)
            return next_++;
        if (!indexed_) {
            indexed_ = true;
            index_.reserve(values_->size());
            for (const T& held : *values_)
                index_.insert(&held);
        }
        const auto found = index_.find(&value);
        if (found == index_.end())
            return std::nullopt;
        next_ = static_cast<std::size_t>(*found - values_->data()) + 1;
        return next_ - 1;
    }

private:
    struct Hash {
        std::size_t operator()(const T* value) const { return std::hash<T>{}(*value); }
    };
    struct Equal {
        bool operator()(const T* a, const T* b) const { return *a == *b; }
    };
    const std::vector<T>* values_;
    std::size_t next_ = 0;
    bool indexed_ = false;
    std::unordered_set<const T*, Hash, Equal> index_;
};

} // namespace

struct MoveLog::Rebuilding::State {
    State(const Header& header, const JournalRun* held)
        : trashFolders(header.trashFolders),
          held(held),
          heldEntries(held ? &held->entries.items() : nullptr),
          heldSkips(held ? &held->skipped.items() : nullptr),
          seen(held ? held->entries.size() : 0, false),
          run(runOf(header))
    {
    }

    /// Takes the entry unless the held run holds it; marks it seen where it does.
    void keep(JournalEntry entry)
    {
        if (const auto at = heldEntries.find(entry))
            seen[*at] = true;
        else
            run.entries.push_back(std::move(entry));
    }
    void keep(Skip skip)
    {
        if (!heldSkips.find(skip))
            run.skipped.push_back(std::move(skip));
    }

    /// Closes the first item of the path still open; an end closes nothing else.
    void close(const ItemPath& path)
    {
        const auto found = openByPath.find(path);
        if (found == openByPath.end())
            return;
        open.erase(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            openByPath.erase(found);
    }

    std::vector<ItemPath> trashFolders;
    const JournalRun* held;
    HeldValues<JournalEntry> heldEntries;
    HeldValues<Skip> heldSkips;
    /// The entries of the held run that the log holds too.
    std::vector<bool> seen;
    /// The header's run with the entries and skips the held run lacks.
    JournalRun run;
    /// The items whose move began and has not ended, by the order their moves began.
    std::map<std::size_t, MovingItem> open;
    std::unordered_map<ItemPath, std::deque<std::size_t>> openByPath;
    std::size_t begun = 0;
};

MoveLog::Rebuilding::Rebuilding(const Header& header, const JournalRun* held)
    : state_(std::make_unique<State>(header, held))
{
}

MoveLog::Rebuilding::Rebuilding(Rebuilding&&) noexcept = default;
MoveLog::Rebuilding::~Rebuilding() = default;

void MoveLog::Rebuilding::take(Line line)
{
    State& s = *state_;
    // A batch announces all its items before it moves any, so the ends are matched by path: an end
    // closes the first item of its path still open.
    if (auto* item = std::get_if<MovingItem>(&line)) {
        s.openByPath[item->path].push_back(s.begun);
        s.open.emplace(s.begun++, std::move(*item));
        return;
    }
    s.close(pathOf(line));
    if (auto* entry = std::get_if<JournalEntry>(&line))
        s.keep(std::move(*entry));
    else if (auto* skip = std::get_if<Skip>(&line))
        s.keep(std::move(*skip));
    else if (const auto* finished = std::get_if<Finished>(&line))
        s.run.date = finished->date;
}

JournalRun MoveLog::Rebuilding::finish(const FileSystem& fs) &&
{
    State& s = *state_;
    if (s.open.empty())
        return std::move(s.run);
    // Moves keep an item's device and inode; each Trash folder is listed once, and of what lies there
    // only what an unfinished item may be is kept.
    using Key = std::pair<std::int32_t, std::uint64_t>;
    std::set<Key> wanted;
    for (const auto& [begun, item] : s.open)
        wanted.emplace(item.device, item.fileID);
    std::vector<Node> candidates;
    for (const ItemPath& folder : s.trashFolders)
        for (Node& child : fs.children(folder))
            if (wanted.contains({child.device, child.fileID}))
                candidates.push_back(std::move(child));
    // What an entry of the log records is no unfinished item: the log's entries are those kept and the
    // held run's that the log told again.
    std::unordered_set<ItemPath> recorded;
    if (!candidates.empty()) {
        std::unordered_set<ItemPath> paths;
        for (const Node& candidate : candidates)
            paths.insert(candidate.path);
        const auto record = [&](const JournalEntry& entry) {
            if (paths.contains(entry.trashed))
                recorded.insert(entry.trashed);
        };
        for (const JournalEntry& entry : s.run.entries)
            record(entry);
        for (std::size_t i = 0; i < s.seen.size(); ++i)
            if (s.seen[i])
                record(s.held->entries[i]);
    }
    std::map<Key, ItemPath> trashed;
    for (const Node& candidate : candidates)
        if (!recorded.contains(candidate.path))
            trashed.emplace(Key(candidate.device, candidate.fileID), candidate.path);
    for (const auto& [begun, item] : s.open) {
        const auto now = fs.node(item.path);
        if (now && now->fileID == item.fileID && now->device == item.device)
            continue;
        const auto found = trashed.find({item.device, item.fileID});
        if (found != trashed.end()) {
            s.keep(item.entry(found->second));
            trashed.erase(found);
        } else {
            s.keep(Skip{.path = item.path, .why = Skip::Why::notFound, .detail = std::nullopt});
        }
    }
    return std::move(s.run);
}

JournalRun MoveLog::Record::rebuilt(const FileSystem& fs) const
{
    if (!header)
        return run();
    Rebuilding rebuilding(*header);
    for (const Line& line : lines)
        rebuilding.take(line);
    return std::move(rebuilding).finish(fs);
}

} // namespace uninstall
