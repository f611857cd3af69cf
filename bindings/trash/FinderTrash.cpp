/*
 * Moves items to the Trash and back in batches, by handing paths to scripts run through osascript.
 * After a move, each item is looked for by volume and inode, first among the paths the script
 * printed and then in the Trash folder itself. A put back first sends the items that belong to the
 * root owner through one administrator script, then leaves the rest to Finder, one run for each
 * destination folder. Each result stands at the index of its input, and moving or putting back a
 * single item is a batch of one. The batches may not run on the main thread.
 */
#include "bindings/trash/FinderTrash.h"

#include "UninstallCore/words/Words.h"
#include "bindings/process/ChildProcess.h"
#include "platform/base/Fatal.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"
#include "platform/text/Unicode.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace uninstall {

namespace {

constexpr std::string_view onMainThread = "a Finder Trash batch may not run on the main thread";

/// An item on the disk is known by its volume and its inode: an inode number alone is shared by
/// items of different volumes.
struct FileID {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Gives the order that a map's keys need, and equality along with it.
    friend auto operator<=>(const FileID&, const FileID&) = default;
};

// A link is looked at itself and not followed. Nothing comes back when the item is missing or
// cannot be reached.
std::optional<struct stat> lstatOf(const ItemPath& path)
{
    struct stat info {};
    if (::lstat(path.string().c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

std::optional<FileID> idOf(const ItemPath& path)
{
    const auto info = lstatOf(path);
    if (!info)
        return std::nullopt;
    return FileID{info->st_dev, info->st_ino};
}

/// The lines of osascript's output, without the empty ones.
std::vector<std::string_view> linesOf(std::string_view text)
{
    // The lines are views into the given text, which has to outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        if (!line.empty())
            lines.push_back(line);
        // The last line may come without a newline.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

/// Whether any folder from the root down to `folder` itself is a link, or cannot be read: root's
/// script moves an item to a path whose links it would follow, to wherever they lead.
bool hasLinkOrGapAbove(const ItemPath& folder)
{
    // Each folder on the way is asked about in turn, because lstat follows links in all but the
    // last part of a path. For /Users/a/Apps that means /Users, /Users/a and /Users/a/Apps.
    ItemPath walked;
    for (const auto& part : folder.parts()) {
        walked = walked.appending(part);
        const auto info = lstatOf(walked);
        if (!info || S_ISLNK(info->st_mode))
            return true;
    }
    return false;
}

/// The item at the top of the Trash folder that has this identity; nothing when the item is still
/// where it was, so that a Finder that moved nothing is never credited with another item's move.
std::optional<ItemPath> findInTrash(const SystemTrash& system, FileID id, const ItemPath& former)
{
    // Anything at the former path, even another item that has taken its place, counts as not
    // moved.
    if (lstatOf(former))
        return std::nullopt;
    // Asked for the parent, since the item itself is no longer at its path.
    const auto folder = system.folderFor(former.parent());
    if (!folder)
        return std::nullopt;
    std::error_code error;
    // Errors end the search instead of throwing, so a Trash that cannot be listed gives the same
    // answer as one without the item.
    for (std::filesystem::directory_iterator entry(folder->string(), error), end; !error && entry != end;
         entry.increment(error)) {
        const ItemPath candidate = folder->appending(entry->path().filename().string());
        // Compared by identity, because an item gets another name in the Trash when its own is
        // taken.
        if (idOf(candidate) == id)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

// Without a runner the scripts go to osascript. Without a rule for what is allowed, no item can be
// put back, as putBackAll then finds none eligible.
FinderTrash::FinderTrash(Roots roots, Run run, std::uint32_t rootOwner, ItemPath holding, ItemPath trashFolder,
                         Allowed allowed)
    : system_(std::make_shared<SystemTrash>(std::move(roots), false)),
      run_(run ? std::move(run) : Run(&FinderTrash::osascript)),
      rootOwner_(rootOwner),
      holding_(std::move(holding)),
      trashFolder_(std::move(trashFolder)),
      allowed_(std::move(allowed))
{
}

bool FinderTrash::canTrash(const ItemPath& path) const { return system_->canTrash(path); }

std::optional<ItemPath> FinderTrash::folderFor(const ItemPath& path) const { return system_->folderFor(path); }

// One path in gives one result out, so there is always a first.
platform::Result<ItemPath> FinderTrash::move(const ItemPath& path) { return moveAll({path}).front(); }

platform::Result<void> FinderTrash::putBack(const ItemPath& trashed, const ItemPath& original)
{
    return putBackAll({{trashed, original}}).front();
}

// The numbers are searched for anywhere in the script's error text. The error code is the same in
// each case and just the wording differs; an empty text gives the general message.
platform::FileError FinderTrash::failure(std::string_view err)
{
    std::string text;
    if (err.find("-128") != std::string_view::npos)
        text = Words::finder::cancelled();
    else if (err.find("-1743") != std::string_view::npos)
        text = Words::finder::notAllowed();
    else
        text = Words::finder::didNotMove();
    return {platform::FileError::fileWriteNoPermission, std::move(text)};
}

std::vector<platform::Result<ItemPath>> FinderTrash::moveAll(const std::vector<ItemPath>& paths)
{
    platform::thread::requireNotMain(onMainThread);
    std::vector<platform::Result<ItemPath>> results;
    if (paths.empty())
        return results;

    // Taken before the script runs, since afterwards the old path no longer leads to the item. The
    // entries line up with the paths, and a missing item holds its place with nothing.
    std::vector<std::optional<FileID>> before;
    std::vector<std::string> arguments;
    for (const auto& path : paths) {
        before.push_back(idOf(path));
        arguments.push_back(path.string());
    }
    const Output output = run_(moveScript, arguments);

    // A later line naming the same item replaces an earlier one.
    std::map<FileID, ItemPath> landed;
    for (auto line : linesOf(output.out)) {
        // A folder's path may end in a slash, which is cut: "/T/Tool.app/" becomes "/T/Tool.app".
        // The root alone keeps its slash.
        if (line.size() > 1 && line.back() == '/')
            line.remove_suffix(1);
        const ItemPath path(line);
        // A printed line that leads to nothing on the disk is dropped.
        if (const auto id = idOf(path))
            landed.insert_or_assign(*id, path);
    }

    // An item that was missing beforehand fails whatever the script says. For the others the
    // printed path comes first; the search of the Trash catches an item that moved without its new
    // path being reported.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!before[i]) {
            results.emplace_back(failure(output.err));
        } else if (const auto found = landed.find(*before[i]); found != landed.end()) {
            results.emplace_back(found->second);
        } else if (auto inTrash = findInTrash(*system_, *before[i], paths[i])) {
            results.emplace_back(std::move(*inTrash));
        } else {
            results.emplace_back(failure(output.err));
        }
    }
    return results;
}

// Picks the items for the administrator script: no links, owned by the root owner, and on the same
// volume as the holding folder and the destination, since a move keeps the inode only within one
// volume. What is passed over here can still go back through Finder in putBackAll.
std::vector<FinderTrash::Candidate> FinderTrash::administratorCandidates(const std::vector<Pair>& pairs,
                                                                         const std::vector<std::size_t>& eligible,
                                                                         std::uint64_t holdingDevice) const
{
    std::vector<Candidate> candidates;
    for (const auto index : eligible) {
        const auto& pair = pairs[index];
        const auto item = lstatOf(pair.trashed);
        if (!item || S_ISLNK(item->st_mode) || item->st_uid != rootOwner_ || item->st_dev != holdingDevice)
            continue;
        struct stat parent {};
        if (::stat(pair.original.parent().string().c_str(), &parent) != 0 || parent.st_dev != holdingDevice)
            continue;
        // The script compares what it holds with what was trashed, but moves it on to the
        // destination as written, through whatever links lie above it.
        if (hasLinkOrGapAbove(pair.original.parent()))
            continue;
        // The index counts in the full list of pairs, not in the eligible ones, so that a result
        // finds its place.
        candidates.push_back({index, static_cast<std::uint64_t>(item->st_ino)});
    }
    return candidates;
}

std::vector<platform::Result<void>> FinderTrash::putBackAll(const std::vector<Pair>& pairs)
{
    platform::thread::requireNotMain(onMainThread);
    // Each pair starts out as failed, so an early return or an item that neither way takes leaves
    // a failure in its place.
    std::vector<platform::Result<void>> results(pairs.size(), platform::Result<void>(failure("")));
    if (pairs.empty())
        return results;

    const auto uid = platform::process::userID();
    const auto trash = lstatOf(trashFolder_);
    // The Trash has to be a real folder, not a link to one, and belong to the user who runs this.
    if (!trash || !S_ISDIR(trash->st_mode) || trash->st_uid != uid)
        return results;
    struct stat holding {};
    if (::stat(holding_.string().c_str(), &holding) != 0)
        return results;

    // Only an item directly in the Trash folder counts, not one deeper inside it. The rule is
    // tested for being set before it is called, as calling an empty function would throw.
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].trashed.parent() == trashFolder_ && allowed_ && allowed_(pairs[i].original))
            eligible.push_back(i);

    const auto candidates = administratorCandidates(pairs, eligible, holding.st_dev);
    std::set<std::size_t> byAdministrator;
    if (!candidates.empty()) {
        // Six fixed arguments come first, then three for each item: inode, name in the Trash and
        // destination. Two items make twelve. The script tells them apart by position, so the
        // order here has to match it.
        std::vector<std::string> arguments{Words::putBack.prompt(static_cast<Words::Count>(candidates.size())),
                                           std::string(putBackScript),
                                           holding_.string(),
                                           std::to_string(rootOwner_),
                                           trashFolder_.string(),
                                           std::to_string(uid)};
        for (const auto& candidate : candidates) {
            const auto& pair = pairs[candidate.index];
            arguments.push_back(std::to_string(candidate.inode));
            arguments.push_back(pair.trashed.name());
            arguments.push_back(pair.original.string());
        }
        const Output output = run_(adminScript, arguments);
        std::set<std::size_t> back;
        for (const auto line : linesOf(output.out)) {
            if (!line.starts_with("ok "))
                continue;
            // The rest of the line must be a number and nothing else: "ok 2" counts, while "ok 2x"
            // and "ok " do not.
            const auto number = line.substr(3);
            std::size_t n = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
            if (!number.empty() && error == std::errc() && end == number.data() + number.size())
                back.insert(n);
        }
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            // Noted whether or not it came back, so that Finder is not asked to try an item the
            // administrator script failed on.
            byAdministrator.insert(candidates[k].index);
            // The script counts from one: "ok 2" stands for the candidate with k = 1. Numbers that
            // match no candidate have no effect.
            if (back.contains(k + 1))
                results[candidates[k].index] = {};
            else
                results[candidates[k].index] = failure(output.err);
        }
    }

    std::map<ItemPath, std::vector<std::size_t>> byFolder;
    for (const auto index : eligible) {
        const auto& pair = pairs[index];
        struct stat folder {};
        // Finder is told the folder but no name, so an item renamed in the Trash, such as "Tool
        // 2.app" for "Tool.app", cannot go back this way and stays a failure.
        if (byAdministrator.contains(index) || pair.trashed.name() != pair.original.name() ||
            ::stat(pair.original.parent().string().c_str(), &folder) != 0)
            continue;
        byFolder[pair.original.parent()].push_back(index);
    }
    // Identities are noted for all folders before the first script runs.
    std::vector<std::optional<FileID>> before(pairs.size());
    for (const auto& [folder, indices] : byFolder)
        for (const auto index : indices)
            before[index] = idOf(pairs[index].trashed);
    for (const auto& [folder, indices] : byFolder) {
        std::vector<std::string> arguments{folder.string()};
        for (const auto index : indices)
            arguments.push_back(pairs[index].trashed.string());
        const Output output = run_(moveBackScript, arguments);
        // Finder stops at a name taken in the folder: something at the destination counts only once
        // the item left the Trash.
        for (const auto index : indices) {
            // An item that was already missing from the Trash stays a failure: it had no identity
            // before and has none now, so the two are equal.
            if (lstatOf(pairs[index].original) && idOf(pairs[index].trashed) != before[index])
                results[index] = {};
            else
                results[index] = failure(output.err);
        }
    }
    return results;
}

FinderTrash::Run FinderTrash::runner(std::string executable, bool testHost)
{
    return [executable = std::move(executable), testHost](std::string_view script,
                                                          const std::vector<std::string>& arguments) -> Output {
        // Checked when a script is run and not when the runner is made, so a test may still build
        // one.
        if (testHost)
            platform::fatal("osascript may not run inside a test host");
        // The dash makes osascript read the script from its input; what follows is passed to the
        // script as arguments.
        ChildProcess::Launch launch{.executable = executable, .arguments = {"-"}};
        launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
        launch.input = launch.output = launch.error = ChildProcess::Stream::pipe;
        auto started = ChildProcess::start(launch);
        // A failed start is reported as if the script had printed an error, so callers handle both
        // in the same way.
        if (!started)
            return {"", started.error().description};
        auto& child = started.value();
        (void)child.write(platform::Bytes(script.begin(), script.end()));
        // osascript reads up to the end of its input. Left open, it would go on waiting, and the
        // read below with it.
        child.closeInput();
        ChildProcess::Output output;
        (void)child.read(output);
        (void)child.wait();
        const auto text = [](const platform::Bytes& bytes) {
            return platform::unicode::repaired(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        };
        // Only the error text is trimmed; the output keeps its lines as they came, for linesOf to
        // split.
        return {text(output.output), trimmed(text(output.error))};
    };
}

FinderTrash::Output FinderTrash::osascript(std::string_view script, const std::vector<std::string>& arguments)
{
    // Made once, at the first call, and shared by the later ones.
    static const Run system = runner("/usr/bin/osascript");
    return system(script, arguments);
}

} // namespace uninstall
