#include "UninstallCore/journal/JournalFile.h"

#include "UninstallCore/journal/CoderText.h"
#include "UninstallCore/journal/MoveLog.h"
#include "platform/base/Hashing.h"
#include "platform/files/AppendFile.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"
#include "platform/log/Log.h"
#include "platform/time/LocalTime.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace uninstall {

namespace {

// The stored text of a journal is its one field, "runs", over the runs' own texts: compact JSON puts
// nothing between them but commas.
constexpr std::string_view textBefore = "{\"runs\":[";
constexpr std::string_view textAfter = "]}";

/// The stored text of a run, its entries and skips written straight: the coder's compact text of the
/// run without them, their own texts put between the brackets it left for them, and every "/" escaped
/// as the store escapes it. Nothing for a run with an entry beyond ASCII, which the coder takes whole;
/// a skip beyond ASCII is the coder's text of that skip alone. Only the keys themselves can hold the
/// empty lists' texts: in a string their quotes are escaped.
std::optional<std::string> storedTextOf(const JournalRun& run)
{
    // Every field of the run but its entries and skips, which are the bulk of it.
    const JournalRun rest{.id = run.id,
                          .date = run.date,
                          .purpose = run.purpose,
                          .appNames = run.appNames,
                          .appIDs = run.appIDs,
                          .entries = {},
                          .skipped = {},
                          .putBack = run.putBack,
                          .dockTiles = run.dockTiles,
                          .appTeams = run.appTeams};
    const std::string compact = platform::json::dump(platform::json::encode(rest));
    // The coder writes its keys in order: the entries come before the skips.
    constexpr std::string_view noEntries = "\"entries\":[]";
    constexpr std::string_view noSkips = "\"skipped\":[]";
    const auto entriesAt = compact.find(noEntries);
    if (entriesAt == std::string::npos)
        return std::nullopt;
    const std::size_t entriesSplit = entriesAt + noEntries.size() - 1;
    const auto skipsAt = compact.find(noSkips, entriesSplit);
    if (skipsAt == std::string::npos)
        return std::nullopt;
    const std::size_t skipsSplit = skipsAt + noSkips.size() - 1;

    std::string entries;
    entries.reserve(run.entries.size() * 256);
    CoderText text(entries);
    for (const JournalEntry& entry : run.entries) {
        if (!entries.empty())
            entries += ',';
        if (!text.entry(entry))
            return std::nullopt;
    }
    std::string skips;
    skips.reserve(run.skipped.size() * 128);
    CoderText skipText(skips);
    for (const Skip& skip : run.skipped) {
        if (!skips.empty())
            skips += ',';
        const std::size_t before = skips.size();
        if (!skipText.skip(skip)) {
            skips.resize(before);
            skips.append(platform::json::dump(platform::json::encode(skip)));
        }
    }
    std::string stored;
    stored.reserve(compact.size() + entries.size() + skips.size() + (entries.size() + skips.size()) / 8);
    const auto escaped = [&](std::string_view part) {
        for (std::size_t slash; (slash = part.find('/')) != std::string_view::npos;) {
            stored.append(part.substr(0, slash)).append("\\/");
            part.remove_prefix(slash + 1);
        }
        stored.append(part);
    };
    const std::string_view all(compact);
    escaped(all.substr(0, entriesSplit));
    escaped(entries);
    escaped(all.substr(entriesSplit, skipsSplit - entriesSplit));
    escaped(skips);
    escaped(all.substr(skipsSplit));
    return stored;
}

/// The bytes of a file as text.
std::string_view bytesText(const platform::Bytes& data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

/// FNV-1a over 64-bit words, each step folding the high half down, then the bytes short of a word one by
/// one: the same on every machine and in every build, as it names a file that outlives the program that
/// wrote it. Takes the text in pieces of any length.
class TextHash {
public:
    void add(std::string_view text)
    {
        bytes_ += text.size();
        std::size_t at = 0;
        // A word the last piece began is finished first. A word holds eight bytes at most, never eight
        // once folded.
        for (; held_ > 0 && held_ < 8 && at < text.size(); ++at) {
            word_[held_++] = text[at];
            if (held_ == 8) {
                fold(word_);
                held_ = 0;
            }
        }
        for (; at + 8 <= text.size(); at += 8)
            fold(text.data() + at);
        for (; at < text.size() && held_ < 8; ++at)
            word_[held_++] = text[at];
    }
    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t hash() const
    {
        std::uint64_t hash = hash_;
        for (std::size_t i = 0; i < held_; ++i)
            hash = (hash ^ static_cast<unsigned char>(word_[i])) * prime;
        return hash;
    }

private:
    static constexpr std::uint64_t prime = 0x100000001b3ULL;
    void fold(const char* bytes)
    {
        std::uint64_t word = 0;
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | static_cast<unsigned char>(bytes[i]);
        hash_ = (hash_ ^ word) * prime;
        hash_ ^= hash_ >> 32;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    std::uint64_t bytes_ = 0;
    char word_[8] = {};
    std::size_t held_ = 0;
};

/// A file read a block at a time for a parser that takes one character after another, hashing what it
/// reads: the text of a whole journal is never held at once, only a block of it.
class BlockReader {
public:
    /// The most a read takes of the file at once.
    static constexpr std::size_t largestBlock = std::size_t(1) << 20;

    /// A file of `bytes`, when known: the block is as large as the file and one byte more, so that its
    /// first read sees the end, within the largest.
    BlockReader(std::FILE* file, std::optional<std::uintmax_t> bytes)
        : file_(file),
          capacity_(bytes ? static_cast<std::size_t>(std::min<std::uintmax_t>(*bytes + 1, largestBlock))
                          : largestBlock),
          block_(std::make_unique_for_overwrite<char[]>(capacity_))
    {
    }

    bool atEnd() { return at_ == size_ && !fill(); }
    char current() const { return block_[at_]; }
    void advance() { ++at_; }
    /// Reading stopped at an error rather than at the end.
    bool failed() const { return failed_; }
    /// Reads what is left, for the hash of the whole file.
    void skipRest()
    {
        while (fill()) {
        }
    }
    const TextHash& hash() const { return hash_; }

private:
    bool fill()
    {
        if (ended_)
            return false;
        size_ = std::fread(block_.get(), 1, capacity_, file_);
        at_ = 0;
        if (size_ < capacity_) {
            ended_ = true;
            failed_ = std::ferror(file_) != 0;
        }
        hash_.add({block_.get(), size_});
        return size_ > 0;
    }

    std::FILE* file_;
    std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    TextHash hash_;
};

/// The characters of a `BlockReader`, one after another; the iterator made without a reader is the end.
class BlockIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    BlockIterator() = default;
    explicit BlockIterator(BlockReader& reader) : reader_(&reader) {}

    char operator*() const { return reader_->current(); }
    BlockIterator& operator++()
    {
        reader_->advance();
        return *this;
    }
    BlockIterator operator++(int)
    {
        BlockIterator was = *this;
        reader_->advance();
        return was;
    }
    friend bool operator==(const BlockIterator& a, const BlockIterator& b) { return a.ended() == b.ended(); }

private:
    bool ended() const { return !reader_ || reader_->atEnd(); }

    BlockReader* reader_ = nullptr;
};

/// The items of a run as they are read, in pieces of a few thousand joined once the run ends: a list
/// grown item by item to the hundreds of thousands of one huge run is moved to fresh memory again and
/// again as it grows, which cost about a quarter of such a run's read.
template <typename T>
class ReadItems {
public:
    void push_back(T item)
    {
        if (pieces_.empty() || pieces_.back().size() == pieceSize)
            pieces_.emplace_back();
        pieces_.back().push_back(std::move(item));
        ++count_;
    }
    void clear()
    {
        pieces_.clear();
        count_ = 0;
    }
    /// Every item read, in order; leaves none.
    std::vector<T> take()
    {
        std::vector<T> all;
        all.reserve(count_);
        for (auto& piece : pieces_) {
            std::move(piece.begin(), piece.end(), std::back_inserter(all));
            std::vector<T>().swap(piece);
        }
        clear();
        return all;
    }

private:
    static constexpr std::size_t pieceSize = 4096;
    std::vector<std::vector<T>> pieces_;
    std::size_t count_ = 0;
};

/// Where the runs of a text lie: in the list "runs" of its top object (`journal.json`), or as the one
/// "run" of its top object (a line of the changes).
enum class RunsAt { journal, line };

/// JSON text read event by event into the parsed form the coder reads, except that each run, and each
/// entry and skip of a run, is decoded as soon as its text is read and its parsed form let go: the
/// parsed form of one entry at a time is held, however large the run, where the parsed form of a
/// whole run takes several times its text. What the coder would read from the whole parsed text,
/// this reads: the rest is decoded by the coder itself, and where a key is given twice the last value
/// counts, as in the parsed form. A value that does not decode is remembered and thrown at the end,
/// unless a later value of its key replaces it.
class RunsReader {
public:
    using JSON = platform::JSON;

    explicit RunsReader(RunsAt at) : at_(at) {}

    // The parser's events.
    bool null() { return value(JSON(nullptr)); }
    bool boolean(bool v) { return value(JSON(v)); }
    bool number_integer(JSON::number_integer_t v) { return value(JSON(v)); }
    bool number_unsigned(JSON::number_unsigned_t v) { return value(JSON(v)); }
    bool number_float(JSON::number_float_t v, const JSON::string_t&) { return value(JSON(v)); }
    bool string(JSON::string_t& v) { return value(JSON(std::move(v))); }
    bool binary(JSON::binary_t& v) { return value(JSON::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(JSON::object()); }
    bool start_array(std::size_t) { return open(JSON::array()); }
    bool key(JSON::string_t& name)
    {
        const Frame& parent = stack_.back();
        next_ = Role::other;
        if (parent.role == Role::top && at_ == RunsAt::journal && name == "runs") {
            next_ = Role::runs;
            runs_.clear();
            runsError_ = nullptr;
        } else if (parent.role == Role::top && at_ == RunsAt::line && name == "run") {
            next_ = Role::run;
            runs_.clear();
            runsError_ = nullptr;
        } else if (parent.role == Role::run && name == "entries") {
            next_ = Role::entries;
            entries_.clear();
            entriesError_ = nullptr;
        } else if (parent.role == Role::run && name == "skipped") {
            next_ = Role::skipped;
            skips_.clear();
            skipsError_ = nullptr;
        }
        member_ = &(*parent.value)[name];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    /// The text's top value, without the runs taken out.
    const JSON& rest() const { return root_; }
    /// The runs read, in their order; throws why the last of them that does not decode does not.
    std::vector<JournalRun> runs()
    {
        if (runsError_)
            std::rethrow_exception(runsError_);
        return std::move(runs_);
    }

private:
    enum class Role { other, top, runs, run, entries, skipped };
    struct Frame {
        JSON* value;
        Role role;
    };

    JSON* place(JSON value)
    {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JSON& parent = *stack_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool open(JSON container)
    {
        const bool list = container.is_array();
        Role role = Role::other;
        if (stack_.empty())
            role = list ? Role::other : Role::top;
        else if (stack_.back().value->is_object()) {
            if (list && (next_ == Role::runs || next_ == Role::entries || next_ == Role::skipped))
                role = next_;
            else if (!list && next_ == Role::run)
                role = Role::run;
        } else if (stack_.back().role == Role::runs && !list)
            role = Role::run;
        if (role == Role::run) {
            entries_.clear();
            skips_.clear();
            entriesError_ = nullptr;
            skipsError_ = nullptr;
        }
        stack_.push_back({place(std::move(container)), role});
        return true;
    }

    bool value(JSON scalar)
    {
        place(std::move(scalar));
        taken();
        return true;
    }

    bool close()
    {
        const Frame done = stack_.back();
        stack_.pop_back();
        if (done.role == Role::run)
            finishRun(*done.value);
        taken();
        return true;
    }

    /// A value has been read whole into its parent: an entry or a skip of a run is decoded and goes.
    void taken()
    {
        if (stack_.empty())
            return;
        const Frame& parent = stack_.back();
        if (parent.role == Role::entries)
            decodeLast(*parent.value, entries_, entriesError_, "entries");
        else if (parent.role == Role::skipped)
            decodeLast(*parent.value, skips_, skipsError_, "skipped");
    }

    /// The error as the coder tells it from the key above: its key before its message.
    static std::exception_ptr under(const char* key)
    {
        try {
            throw;
        } catch (const platform::DecodingError& error) {
            return std::make_exception_ptr(
                platform::DecodingError(error.kind(), std::string(key) + ": " + error.what()));
        } catch (...) {
            return std::current_exception();
        }
    }

    template <typename T>
    static void decodeLast(JSON& list, ReadItems<T>& into, std::exception_ptr& error, const char* key)
    {
        auto& elements = list.get_ref<JSON::array_t&>();
        if (!error) {
            try {
                into.push_back(platform::json::decode<T>(elements.back()));
            } catch (...) {
                error = under(key);
            }
        }
        elements.pop_back();
    }

    void finishRun(JSON& object)
    {
        if (!runsError_) {
            try {
                // The coder reads the rest of the run, whose entries and skips are taken out.
                JournalRun run = platform::json::decode<JournalRun>(object);
                if (entriesError_)
                    std::rethrow_exception(entriesError_);
                if (skipsError_)
                    std::rethrow_exception(skipsError_);
                run.entries = entries_.take();
                run.skipped = skips_.take();
                runs_.push_back(std::move(run));
            } catch (...) {
                runsError_ = at_ == RunsAt::journal ? under("runs") : std::current_exception();
            }
        }
        entries_.clear();
        skips_.clear();
        // A run of the journal's list leaves it; the run of a line stays, as what the line's key holds.
        if (at_ == RunsAt::journal)
            stack_.back().value->get_ref<JSON::array_t&>().pop_back();
    }

    RunsAt at_;
    JSON root_;
    std::vector<Frame> stack_;
    /// The member of an object the value after a key goes to, and the role that value takes.
    JSON* member_ = nullptr;
    Role next_ = Role::other;
    std::vector<JournalRun> runs_;
    std::exception_ptr runsError_;
    ReadItems<JournalEntry> entries_;
    std::exception_ptr entriesError_;
    ReadItems<Skip> skips_;
    std::exception_ptr skipsError_;
};

/// The journal of a text, with the coder's rules: a run, or the file, that does not decode throws.
template <typename Characters>
Journal decodeRuns(Characters begin, Characters end)
{
    RunsReader reader(RunsAt::journal);
    if (!platform::JSON::sax_parse(std::move(begin), std::move(end), &reader))
        throw platform::DecodingError(platform::DecodingError::Kind::dataCorrupted,
                                      "The given data was not valid JSON.");
    // What is left is the top object with the runs taken out, whose shape the coder checks: a "runs" that
    // is missing or no list of runs throws.
    (void)platform::json::field<std::vector<JournalRun>>(reader.rest(), "runs");
    return Journal{reader.runs()};
}

/// The text of a journal of the runs' texts, which go as they are copied in.
std::string joined(std::vector<std::string>& texts)
{
    std::size_t size = textBefore.size() + textAfter.size() + texts.size();
    for (const std::string& text : texts)
        size += text.size();
    std::string text;
    text.reserve(size);
    text.append(textBefore);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            text += ',';
        text.append(texts[i]);
        std::string().swap(texts[i]);
    }
    text.append(textAfter);
    return text;
}

/// A run's line in the changes.
constexpr std::string_view lineBefore = "{\"run\":";
constexpr std::string_view lineAfter = "}";

/// Puts a run from the changes into the journal: in its place when the journal holds it, else first.
void put(Journal& journal, JournalRun run)
{
    if (!journal.update(run))
        journal.add(std::move(run));
}

/// What changes hold: their first line when it is a header, the runs of the other lines in their
/// order, and how many of those could not be read. A last line without its line feed that reads as
/// no run is a write the program's end tore, whose save failed: it is passed over and not counted.
struct ChangesRead {
    std::optional<platform::JSON> header;
    std::vector<JournalRun> runs;
    std::size_t unread = 0;
    /// The first line is one of those that could not be read, where the header belongs: which
    /// `journal.json` they continue cannot be told.
    bool headerUnread = false;
    /// The bytes before a torn last line that was passed over; all of them when there is none.
    std::size_t whole = 0;
};

ChangesRead readChangeLines(std::string_view text)
{
    ChangesRead read;
    read.whole = text.size();
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineStart = start;
        const std::size_t feed = text.find('\n', start);
        const bool torn = feed == std::string_view::npos;
        const std::size_t end = torn ? text.size() : feed;
        const std::string_view lineText = text.substr(start, end - start);
        RunsReader line(RunsAt::line);
        const bool parsed = platform::JSON::sax_parse(lineText.begin(), lineText.end(), &line);
        const bool empty = end == start;
        start = end + 1;
        const bool object = parsed && line.rest().is_object();
        const bool firstLine = std::exchange(first, false);
        if (firstLine && object && line.rest().contains("continues")) {
            read.header = line.rest();
            continue;
        }
        try {
            if (object && line.rest().contains("run")) {
                // The line's run, when what its key holds is one that decodes; any other is counted below
                // like a line of another shape.
                if (auto runs = line.runs(); runs.size() == 1) {
                    read.runs.push_back(std::move(runs.front()));
                    continue;
                }
            }
        } catch (const std::exception&) {
            // Counted below like any line of another shape.
        }
        if (torn) {
            read.whole = lineStart;
        } else if (!empty) {
            ++read.unread;
            read.headerUnread = read.headerUnread || firstLine;
        }
    }
    return read;
}

/// Whether the journal holds each run of the changes as their last line of it leaves it.
bool holdsAll(const Journal& journal, const std::vector<JournalRun>& runs)
{
    for (auto run = runs.begin(); run != runs.end(); ++run) {
        const bool changedLater =
            std::any_of(run + 1, runs.end(), [&](const JournalRun& later) { return later.id == run->id; });
        const JournalRun* held = journal.run(run->id);
        if (!changedLater && !(held && *held == *run))
            return false;
    }
    return true;
}

// The changes grow to the size of the journal they continue before it is written whole again, and to
// this much at least, so that a small journal is not written whole at every save.
constexpr std::uint64_t leastChanges = 64 << 10;

} // namespace

JournalFile::JournalFile(std::filesystem::path folder, std::string subsystem)
    : folder_(std::move(folder)), store_(folder_ / fileName, std::move(subsystem))
{
}

JournalFile::Base JournalFile::baseOf(std::string_view text)
{
    TextHash hash;
    hash.add(text);
    return {.bytes = hash.bytes(), .hash = hash.hash()};
}

JournalFile::Held JournalFile::heldOf(const JournalRun& run)
{
    std::size_t hash = std::hash<JournalRun>{}(run);
    platform::hashCombine(hash, run.entries.size());
    platform::hashCombine(hash, run.skipped.size());
    return {.id = run.id, .hash = hash};
}

std::vector<JournalFile::Held> JournalFile::heldOf(const Journal& journal)
{
    std::vector<Held> held;
    held.reserve(journal.runs.size());
    for (const JournalRun& run : journal.runs)
        held.push_back(heldOf(run));
    return held;
}

bool JournalFile::continuesBase(const platform::JSON& header, const Base& base)
{
    // Whole numbers, as the writer writes them: the coder would turn any other number into one, and a
    // number beyond the type's range into none it can hold.
    const auto is = [](const platform::JSON& number, std::uint64_t value) {
        return number.is_number_unsigned() && number.get<std::uint64_t>() == value;
    };
    try {
        const auto& named = header.at("continues");
        return is(named.at("bytes"), base.bytes) && is(named.at("hash"), base.hash);
    } catch (const std::exception&) {
        return false;
    }
}

std::string JournalFile::headerOf(const Base& base)
{
    return std::string(R"({"continues":{"bytes":)")
        .append(std::to_string(base.bytes))
        .append(R"(,"hash":)")
        .append(std::to_string(base.hash))
        .append("}}");
}

Journal JournalFile::load()
{
    tessary::StoreLoad<Journal> found;
    Journal journal;
    Base base;
    // The runs of the text between two characters, or why they cannot be.
    const auto decode = [&](auto begin, auto end) {
        try {
            const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
            journal = decodeRuns(std::move(begin), std::move(end));
            found.state = tessary::StoreLoadState::loaded;
        } catch (const std::exception& error) {
            journal = Journal{};
            found.state = tessary::StoreLoadState::undecodable;
            found.problem = Store::describe(error);
        }
    };
    const std::string path = url().string();
    // Only a regular file is opened for reading; anything else is read the store's way, which fails
    // and says why.
    std::FILE* file = platform::files::openAndClose(path) == 0 ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file) {
        std::error_code unknown;
        const std::uintmax_t bytes = std::filesystem::file_size(path, unknown);
        BlockReader reader(file, unknown ? std::nullopt : std::optional(bytes));
        decode(BlockIterator(reader), BlockIterator());
        // Changes name the whole file they continue, also one that does not decode.
        if (found.state == tessary::StoreLoadState::undecodable)
            reader.skipRest();
        std::fclose(file);
        // A file that could not be read to its end is neither decoded nor moved aside.
        if (reader.failed()) {
            journal = Journal{};
            found.state = tessary::StoreLoadState::unreadable;
            found.problem.clear();
            found.error = platform::FileError{
                platform::FileError::fileReadUnknown,
                std::string("The file “").append(fileName).append("” couldn’t be read to its end.")};
        }
        base = {.bytes = reader.hash().bytes(), .hash = reader.hash().hash()};
    } else if (auto data = store_.readBytes(); !data) {
        const bool missing = data.error().code == platform::FileError::fileReadNoSuchFile;
        found.state = missing ? tessary::StoreLoadState::missing : tessary::StoreLoadState::unreadable;
        if (!missing)
            found.error = data.error();
    } else {
        // Readable after all, between the two looks.
        const std::string_view text = bytesText(data.value());
        base = baseOf(text);
        decode(text.begin(), text.end());
    }
    if (found.state == tessary::StoreLoadState::undecodable)
        found.movedTo = store_.quarantine(found.problem);

    // The changes count only on the journal they continue. Any other is deleted only when the journal
    // holds every run in it, as when a whole write ended before it could delete the changes before it;
    // else it may be the only record of its runs, and it is kept aside.
    std::uint64_t changesBytes = 0;
    bool setAside = false;
    bool takeIn = false;
    bool keepChanges = false;
    std::size_t unread = 0;
    // What the changes kept aside hold for the journal, as the log tells it.
    std::string why;
    const auto lines = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); };
    if (const auto changes = platform::files::read(changesURL().string())) {
        const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
        const std::string_view text = bytesText(changes.value());
        ChangesRead read = readChangeLines(text);
        const bool continues = read.header && continuesBase(*read.header, base);
        const bool fileGone = found.state == tessary::StoreLoadState::missing ||
                              (found.state == tessary::StoreLoadState::undecodable && found.movedTo);
        const bool loaded = found.state == tessary::StoreLoadState::loaded;
        if (loaded && continues && read.unread > 0) {
            // A line that cannot be read may be the only record of its run: the changes go aside whole
            // once the journal holds their other runs, before a save could replace them.
            setAside = true;
            takeIn = !read.runs.empty();
            unread = read.unread;
            why = " hold " + lines(unread) + " that could not be read, which the journal lacks";
            if (takeIn)
                why += "; the runs of their other lines are now in it";
            for (JournalRun& run : read.runs)
                put(journal, std::move(run));
        } else if (loaded && continues) {
            for (JournalRun& run : read.runs)
                put(journal, std::move(run));
            changesBytes = read.whole;
        } else if (read.unread == 0 && holdsAll(journal, read.runs)) {
            // Nothing in it that the journal lacks (or nothing at all): the next save deletes it.
        } else if ((loaded || fileGone) && read.headerUnread) {
            // Which journal the changes continue cannot be told, so neither can which of their runs are
            // newer than the journal's: a run under an id the journal holds stays as the journal has it,
            // and the runs under the ids it lacks, which may be the only record of their items in the
            // Trash, go into it, each as its last line leaves it; with no journal read, it lacks them all.
            // They go aside as a damaged line does.
            setAside = true;
            unread = read.unread;
            std::unordered_set<platform::UUID> heldIDs;
            for (const JournalRun& run : journal.runs)
                heldIDs.insert(run.id);
            std::unordered_set<platform::UUID> taken;
            std::unordered_set<platform::UUID> kept;
            for (JournalRun& run : read.runs) {
                if (heldIDs.contains(run.id)) {
                    kept.insert(run.id);
                    continue;
                }
                taken.insert(run.id);
                put(journal, std::move(run));
            }
            takeIn = !taken.empty();
            why = " cannot tell which journal.json they continue: their first line could not be read";
            if (!taken.empty())
                why += "; the " + std::to_string(taken.size()) + (taken.size() == 1 ? " run" : " runs") +
                       " of theirs under an id the journal lacked " + (taken.size() == 1 ? "is" : "are") + " now in it";
            if (!kept.empty())
                why += "; the journal keeps its own run of each id it held already";
            if (unread > 1)
                why += "; " + std::to_string(unread - 1) + " more of their lines could not be read";
        } else if (loaded || fileGone) {
            setAside = true;
            // With no journal.json in place, no journal the Log reads holds the runs of the changes, and
            // the empty one that takes its place takes them all, each as its last line leaves it, without
            // holding one twice. Those that continue the journal just moved aside follow from it as they
            // would have followed from it read; any others, left from a journal gone before, may be the
            // only record of their items in the Trash. A load that cannot write that journal leaves the
            // changes in place, and the next start takes them in again.
            takeIn = fileGone && !read.runs.empty();
            if (takeIn) {
                for (JournalRun& run : read.runs)
                    put(journal, std::move(run));
                why = found.state == tessary::StoreLoadState::undecodable && continues
                          ? " continue the journal.json moved aside; their runs are now in the journal"
                          : " continue no journal.json that could be read; their runs are now in the journal";
            } else if (holdsAll(journal, read.runs)) {
                // A whole write that ended before it could keep them aside wrote every run they hold.
                why = " hold " + lines(read.unread) + " that could not be read; the journal holds the runs of " +
                      "their other lines";
            } else {
                why = " continue another journal.json than the one read; their runs are not in the journal";
            }
        } else {
            // The journal they may continue is still in place, unread: both stay for a later start.
            keepChanges = true;
        }
        // A last line the program's end tore, passed over, goes with the changes' next write.
        if (!setAside && !keepChanges && read.whole > 0 && read.whole < text.size())
            toldTorn(text.size() - read.whole);
    }

    std::vector<Held> held = heldOf(journal);
    {
        const std::lock_guard guard(lock_);
        lastLoad_ = std::move(found);
        // Runs taken in from changes that go aside are in no file the next save could continue until
        // the journal is written whole.
        known_ = lastLoad_.state == tessary::StoreLoadState::loaded && unread == 0;
        held_ = std::move(held);
        base_ = base;
        changesBytes_ = changesBytes;
        keepChanges_ = keepChanges || setAside;
        changesKeptAs_.reset();
        asideOnceWritten_.reset();
    }
    if (!setAside)
        return journal;
    // The runs taken in are written before the changes go aside: killed in between, the next start
    // finds them in the journal, and changes it holds every run of. While the journal cannot be written
    // the changes stay where they are, for the next save that writes it or the next start.
    if (takeIn) {
        std::vector<Encoded> none;
        if (auto written = writeWhole(journal, none); !written) {
            platform::Logger(subsystem(), "store")
                .error(std::string("The journal with the runs of ") + changesName +
                       " could not be written; they stay in memory until the next save, and " + changesName +
                       " stays where it is until then: " + written.error().description);
            const std::lock_guard guard(lock_);
            asideOnceWritten_ = std::move(why);
            return journal;
        }
    }
    keepAside(why);
    return journal;
}

void JournalFile::toldTorn(std::size_t bytes) const
{
    const platform::Logger log(subsystem(), "store");
    const std::string torn = std::string("The last line of ") + changesName + " (" + std::to_string(bytes) +
                             (bytes == 1 ? " byte" : " bytes") + ") was cut short by the program's end";
    // A removal's or a sweep's run comes back from its move log, which goes only once the run is saved;
    // anything else a line holds (the date of a put back, the Dock tiles kept) has no other record.
    if (MoveLog::pending(folder_).empty())
        log.error(torn + " and no move log lies beside it to bring back what it held: it is dropped");
    else
        log.notice(torn + " and is dropped; the move logs beside it bring back the removals it may have held");
}

void JournalFile::keepAside(const std::string& why) const
{
    const platform::Logger log(subsystem(), "store");
    auto moved = setAside(changesURL(), "jsonl");
    if (!moved) {
        log.error(std::string("The changes ") + changesName + why +
                  ", and they stay in place: " + moved.error().localizedDescription());
        return;
    }
    const std::filesystem::path target = std::move(moved).value();
    log.error(std::string("The changes ") + changesName + why + "; they are kept as " + target.filename().string());
    const std::lock_guard guard(lock_);
    keepChanges_ = false;
    changesKeptAs_ = target;
}

platform::Result<std::filesystem::path> JournalFile::setAside(const std::filesystem::path& file,
                                                              std::string_view extension)
{
    const std::filesystem::path target =
        file.parent_path() / tessary::JSONFileStoreFile::unreadableName(
                                 file.filename().string(), platform::LocalTime::of(platform::Date::now()), extension);
    if (auto moved = platform::files::moveWithoutReplacing(file.string(), target.string()); !moved)
        return moved.error();
    return target;
}

std::optional<std::filesystem::path> JournalFile::changesKeptAs() const
{
    const std::lock_guard guard(lock_);
    return changesKeptAs_;
}

std::string JournalFile::changesHeader(std::string_view journalText) { return headerOf(baseOf(journalText)); }

Journal JournalFile::decode(std::string_view text)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    return decodeRuns(text.begin(), text.end());
}

platform::Result<std::string> JournalFile::storedText(const Journal& journal)
{
    std::vector<std::string> texts;
    texts.reserve(journal.runs.size());
    for (const JournalRun& run : journal.runs) {
        auto text = encode(run);
        if (!text)
            return text.error();
        texts.push_back(std::move(text).value());
    }
    return joined(texts);
}

JournalFile::Changes JournalFile::readChanges(std::string_view text)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    ChangesRead read = readChangeLines(text);
    return {.header = read.header.has_value(), .runs = std::move(read.runs), .unread = read.unread};
}

tessary::StoreLoad<Journal> JournalFile::lastLoad() const
{
    const std::lock_guard guard(lock_);
    return lastLoad_;
}

bool JournalFile::canSave() const
{
    const std::lock_guard guard(lock_);
    return lastLoad_.canSaveOver();
}

platform::Result<std::string> JournalFile::encode(const JournalRun& run)
{
    try {
        const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
        if (auto stored = storedTextOf(run))
            return std::move(*stored);
        return tessary::JSONFileStoreFile::storedText(platform::json::encode(run));
    } catch (const std::exception& error) {
        return platform::FileError{platform::FileError::coderInvalidValue,
                                   std::string("The data couldn’t be written because it isn’t in the correct format. (")
                                       .append(error.what())
                                       .append(")")};
    }
}

void JournalFile::prepare(const JournalRun& run) const
{
    Encoded encoded{run, encode(run)};
    const std::lock_guard guard(lock_);
    prepared_.push_back(std::move(encoded));
}

platform::Result<std::string> JournalFile::textOf(const JournalRun& run, std::vector<Encoded>& prepared) const
{
    const auto same = std::find_if(prepared.begin(), prepared.end(),
                                   [&](const Encoded& held) { return held.run.id == run.id && held.run == run; });
    if (same == prepared.end())
        return encode(run);
    auto text = std::move(same->text);
    prepared.erase(same);
    return text;
}

platform::Result<void> JournalFile::writeWhole(const Journal& journal, std::vector<Encoded>& prepared) const
{
    std::vector<std::string> texts;
    texts.reserve(journal.runs.size());
    for (const JournalRun& run : journal.runs) {
        auto text = textOf(run, prepared);
        if (!text)
            return text.error();
        texts.push_back(std::move(text).value());
    }
    const std::string text = joined(texts);
    if (auto written = store_.writeText(text); !written)
        return written;
    // The changes went into the file; a log that stays is one no load reads into it, as it names the
    // file before. Changes kept for runs the journal may lack stay, and those whose runs the load took
    // in go aside now that the journal holds them.
    std::vector<Held> held = heldOf(journal);
    std::optional<std::string> aside;
    {
        const std::lock_guard guard(lock_);
        aside = std::exchange(asideOnceWritten_, std::nullopt);
        if (!keepChanges_) {
            std::error_code ignored;
            std::filesystem::remove(changesURL(), ignored);
        }
        held_ = std::move(held);
        base_ = baseOf(text);
        changesBytes_ = 0;
        known_ = true;
    }
    if (aside)
        keepAside(*aside);
    return {};
}

platform::Result<void> JournalFile::append(const std::vector<std::string>& lines) const
{
    const std::string path = changesURL().string();
    Base base;
    std::uint64_t changesBytes = 0;
    {
        const std::lock_guard guard(lock_);
        base = base_;
        changesBytes = changesBytes_;
    }
    if (changesBytes == 0) {
        // A log left by an earlier whole write continues another file: it goes before the first line.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    } else {
        // A torn last line, the end of a save the program's end cut short, goes before the next line:
        // followed by another it would be a line that cannot be read, which a load keeps aside as
        // damage. Left in place when it cannot go, it is kept aside with the changes at the next load.
        std::error_code error;
        if (std::filesystem::file_size(path, error) > changesBytes && !error)
            std::filesystem::resize_file(path, changesBytes, error);
    }
    auto opened = platform::files::AppendFile::open(path);
    if (!opened)
        return opened.error();
    auto& file = opened.value();
    // Lines are written one by one: a line the program's end tears is lost alone, and the move log of
    // its run, deleted only after this save, brings it back at the next start.
    const auto write = [&](const std::string& line) {
        auto written = file.appendLine(line);
        if (written)
            changesBytes += line.size() + 1;
        return written;
    };
    platform::Result<void> written;
    if (changesBytes == 0) {
        written = write(headerOf(base));
        // Changes without their header continue nothing: a full disk leaves no file behind that the
        // next start would have to judge. The file is this save's own, any before it being gone.
        if (!written) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    for (std::size_t i = 0; written && i < lines.size(); ++i)
        written = write(lines[i]);
    if (written)
        written = file.sync();
    const std::lock_guard guard(lock_);
    changesBytes_ = changesBytes;
    // After a failure nobody knows which lines the disk holds: the next save writes the journal whole.
    if (!written)
        known_ = false;
    return written;
}

platform::Result<void> JournalFile::save(const Journal& journal) const
{
    if (!canSave())
        return platform::FileError{platform::FileError::fileWriteNoPermission,
                                   std::string("“").append(fileName).append(
                                       "” couldn’t be read, so it is not saved over and its runs stay as they were.")};
    std::vector<Encoded> prepared;
    std::vector<Held> held;
    bool known = false;
    Base base;
    std::uint64_t changesBytes = 0;
    {
        const std::lock_guard guard(lock_);
        prepared.swap(prepared_);
        held = held_;
        known = known_ && !keepChanges_;
        base = base_;
        changesBytes = changesBytes_;
    }
    const auto result = [&]() -> platform::Result<void> {
        if (!known)
            return writeWhole(journal, prepared);
        const std::vector<Held> now = heldOf(journal);
        // The journal follows from the one the files hold when its new runs come first and the rest
        // are the held runs in their order, the oldest beyond the limit gone: the changes then add
        // the new runs and put the changed ones in their places, as a load reads them.
        std::unordered_map<platform::UUID, std::size_t> hashes;
        for (const Held& run : held)
            hashes.emplace(run.id, run.hash);
        std::size_t fresh = 0;
        while (fresh < now.size() && !hashes.contains(now[fresh].id))
            ++fresh;
        std::vector<platform::UUID> expected;
        for (std::size_t i = 0; i < fresh; ++i)
            expected.push_back(journal.runs[i].id);
        for (const Held& run : held)
            expected.push_back(run.id);
        if (fresh > 0 && expected.size() > Journal::limit)
            expected.resize(Journal::limit);
        const bool follows = std::equal(expected.begin(), expected.end(), journal.runs.begin(), journal.runs.end(),
                                        [](const platform::UUID& id, const JournalRun& run) { return id == run.id; });
        if (!follows)
            return writeWhole(journal, prepared);
        std::vector<const JournalRun*> changed;
        for (std::size_t i = fresh; i < journal.runs.size(); ++i)
            if (now[i].hash != hashes.at(now[i].id))
                changed.push_back(&journal.runs[i]);
        // Each new run goes first as it is read, so the oldest of them is written first.
        for (std::size_t i = fresh; i > 0; --i)
            changed.push_back(&journal.runs[i - 1]);
        if (changed.empty())
            return {};
        std::vector<std::string> lines;
        std::uint64_t adding = 0;
        for (const JournalRun* run : changed) {
            auto text = textOf(*run, prepared);
            if (!text)
                return text.error();
            std::string line;
            line.reserve(lineBefore.size() + text.value().size() + lineAfter.size());
            line.append(lineBefore).append(text.value()).append(lineAfter);
            adding += line.size() + 1;
            lines.push_back(std::move(line));
            // Kept for a whole write, which then only copies it.
            prepared.push_back({*run, std::move(text)});
        }
        if (changesBytes + adding > std::max(base.bytes, leastChanges))
            return writeWhole(journal, prepared);
        if (auto appended = append(lines); !appended)
            return appended;
        const std::lock_guard guard(lock_);
        held_ = std::move(now);
        return {};
    }();
    {
        // Runs prepared meanwhile, or for a journal to come, stay for the next save.
        const std::lock_guard guard(lock_);
        for (Encoded& run : prepared)
            if (!journal.run(run.run.id) || !result)
                prepared_.push_back(std::move(run));
    }
    return result;
}

} // namespace uninstall
