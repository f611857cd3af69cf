#include "UninstallCore/journal/JournalFile.h"

#include "UninstallCore/journal/CoderText.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace uninstall {

namespace {

// The stored text of a journal is its one field, "runs", over the runs' own texts: compact JSON puts
// nothing between them but commas.
constexpr std::string_view textBefore = "{\"runs\":[";
constexpr std::string_view textAfter = "]}";

/// The stored text of a run, its entries written straight: the coder's compact text of the run
/// without them, the entries' own text put between the brackets it left for them, and every "/"
/// escaped as the store escapes it. Nothing for a run with an entry beyond ASCII, which the coder
/// takes whole. Only the key itself can hold the empty list's text: in a string its quotes are
/// escaped.
std::optional<std::string> storedTextOf(const JournalRun& run)
{
    // Every field of the run but its entries, which are the bulk of it.
    const JournalRun rest{.id = run.id,
                          .date = run.date,
                          .purpose = run.purpose,
                          .appNames = run.appNames,
                          .appIDs = run.appIDs,
                          .entries = {},
                          .skipped = run.skipped,
                          .putBack = run.putBack,
                          .dockTiles = run.dockTiles,
                          .appTeams = run.appTeams};
    const std::string compact = platform::json::dump(platform::json::encode(rest));
    constexpr std::string_view empty = "\"entries\":[]";
    const auto at = compact.find(empty);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t split = at + empty.size() - 1;

    std::string entries;
    entries.reserve(run.entries.size() * 256);
    CoderText text(entries);
    for (const JournalEntry& entry : run.entries) {
        if (!entries.empty())
            entries += ',';
        if (!text.entry(entry))
            return std::nullopt;
    }
    std::string stored;
    stored.reserve(compact.size() + entries.size() + entries.size() / 8);
    const auto escaped = [&](std::string_view part) {
        for (std::size_t slash; (slash = part.find('/')) != std::string_view::npos;) {
            stored.append(part.substr(0, slash)).append("\\/");
            part.remove_prefix(slash + 1);
        }
        stored.append(part);
    };
    escaped(std::string_view(compact).substr(0, split));
    escaped(entries);
    escaped(std::string_view(compact).substr(split));
    return stored;
}

} // namespace

JournalFile::JournalFile(std::filesystem::path folder, std::string subsystem)
    : folder_(std::move(folder)), store_(folder_ / fileName, std::move(subsystem))
{
}

Journal JournalFile::load()
{
    auto found = store_.loadResult();
    Journal journal = found.value.value_or(Journal{});
    found.value.reset();
    const std::lock_guard guard(lock_);
    lastLoad_ = std::move(found);
    return journal;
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
    encoded_.push_back(std::move(encoded));
}

platform::Result<void> JournalFile::save(const Journal& journal) const
{
    if (!canSave())
        return platform::FileError{platform::FileError::fileWriteNoPermission,
                                   std::string("“").append(fileName).append(
                                       "” couldn’t be read, so it is not saved over and its runs stay as they were.")};
    std::vector<Encoded> known;
    {
        const std::lock_guard guard(lock_);
        known.swap(encoded_);
    }
    // The texts of this journal's runs, in its order: a run the same as one encoded before takes its
    // text, any other is encoded now.
    std::vector<Encoded> kept;
    kept.reserve(journal.runs.size());
    std::optional<platform::FileError> failure;
    for (const JournalRun& run : journal.runs) {
        const auto same = std::find_if(known.begin(), known.end(),
                                       [&](const Encoded& held) { return held.run.id == run.id && held.run == run; });
        if (same != known.end()) {
            kept.push_back(std::move(*same));
            known.erase(same);
        } else {
            kept.push_back({run, encode(run)});
        }
        if (!kept.back().text && !failure)
            failure = kept.back().text.error();
    }
    std::string text;
    if (!failure) {
        std::size_t size = textBefore.size() + textAfter.size() + kept.size();
        for (const Encoded& run : kept)
            size += run.text.value().size();
        text.reserve(size);
        text.append(textBefore);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i > 0)
                text += ',';
            text.append(kept[i].text.value());
        }
        text.append(textAfter);
    }
    {
        // Runs prepared meanwhile stay for the next save.
        const std::lock_guard guard(lock_);
        for (Encoded& run : encoded_)
            kept.push_back(std::move(run));
        encoded_ = std::move(kept);
    }
    if (failure)
        return *failure;
    return store_.writeText(text);
}

} // namespace uninstall
