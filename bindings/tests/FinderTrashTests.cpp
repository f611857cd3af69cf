/*
 * Exercises FinderTrash, which moves items to the Trash and back by running scripts through
 * osascript, here a fake that logs its runs. Most tests lay out a small Mac in a temporary folder,
 * let the fake do the moves, then compare the results, the log and the files on the disk. Items
 * owned by the user standing for root go back in one administrator run, the others through Finder
 * with one run for each destination folder. Results are matched to items by position, and where an
 * item landed is settled by its volume and inode.
 */
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/FinderTrash.h"
#include "platform/system/Threads.h"

#include "testsupport/FakeTools.h"
#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

using namespace uninstall;
using platform::FileError;
namespace fs = std::filesystem;
using testsupport::contentOf;

namespace {

const std::string cancelled = "You cancelled the password prompt";
const std::string notAllowed =
    "Uninstall isn't allowed to ask Finder. Turn it on in System Settings > Privacy & Security > Automation.";
const std::string didNotMove = "Finder didn't move it";

// Uses lstat, so a link gives its own number and not that of its target. Gives 0 when nothing is
// there.
std::uint64_t inodeOf(const ItemPath& path)
{
    struct stat info {};
    return ::lstat(path.string().c_str(), &info) == 0 ? info.st_ino : 0;
}

// A link that points nowhere still counts as existing, which stat would deny.
bool exists(const ItemPath& path)
{
    struct stat info {};
    return ::lstat(path.string().c_str(), &info) == 0;
}

/// The text of a failed result, or "ok".
template <typename Result>
std::string outcome(const Result& result)
{
    if (result)
        return "ok";
    // Every failure must carry this one code. Checking it here lets the tests compare the texts
    // alone.
    EXPECT_EQ(result.error().code, FileError::fileWriteNoPermission);
    return result.error().description;
}

// Keeps the order of the results, so that text i belongs to item i of the batch.
template <typename Result>
std::vector<std::string> outcomes(const std::vector<Result>& results)
{
    std::vector<std::string> texts;
    for (const auto& result : results)
        texts.push_back(outcome(result));
    return texts;
}

/// A Mac laid out below a temporary folder, its Finder the fake osascript. The test's user stands for
/// root.
struct FinderMac {
    // The fields below are built from this one and from each other, so their order of declaration
    // matters: the tools folder must be named before the fake is installed in it.
    testsupport::TempFolder temp;
    Roots roots = Roots::under(ItemPath(temp.string()));
    fs::path tools = temp / "tools";
    std::string osascript = testsupport::installFakeTool("osascript", tools);
    // The folder where the administrator script parks items on their way. The tests expect it to
    // be empty again after each run.
    ItemPath holding = ItemPath(temp.string()).appending("private/var/tmp");
    // Files the test creates belong to this user, so passing it as the owner standing for root
    // turns them into root's items without real privileges.
    std::uint32_t uid = ::getuid();

    FinderMac()
    {
        fs::create_directories(roots.trash().string());
        fs::create_directories(holding.string());
        // Tells the fake which folder plays the Trash, so this has to follow the installation of
        // the tool.
        tool("trash", roots.trash().string());
    }

    // Without a run function the fake osascript is used, and the default rule allows every
    // destination. A test replaces just the part it wants to disturb.
    FinderTrash trash(
        std::uint32_t rootOwner, FinderTrash::Run run = {},
        FinderTrash::Allowed allowed = [](const ItemPath&) { return true; }) const
    {
        // The false says that the runner is not inside a test host; with true it would stop the
        // process, as the last test shows.
        return FinderTrash(roots, run ? std::move(run) : FinderTrash::runner(osascript, false), rootOwner, holding,
                           roots.trash(), std::move(allowed));
    }
    FinderTrash rootsTrash() const { return trash(uid); }
    /// Root's items are another user's: everything goes back by Finder.
    FinderTrash usersTrash() const { return trash(uid + 1); }

    ItemPath write(std::string_view below, std::string_view content = "data") const
    {
        const ItemPath path = ItemPath(temp.string()).appending(below);
        fs::create_directories(fs::path(path.string()).parent_path());
        std::ofstream(path.string(), std::ios::binary) << content;
        return path;
    }
    // Puts a file straight into the Trash without Finder. An item of the same name is overwritten.
    ItemPath inTrash(std::string_view name, std::string_view content = "data") const
    {
        const ItemPath path = roots.trash().appending(name);
        std::ofstream(path.string(), std::ios::binary) << content;
        return path;
    }
    ItemPath folder(std::string_view below) const
    {
        const ItemPath path = ItemPath(temp.string()).appending(below);
        fs::create_directories(path.string());
        return path;
    }

    // Steers the fake through small files beside it. In these tests drop leaves a moved item out
    // of the answer, keep leaves an item where it is, extra adds lines to the answer, fail makes
    // the run fail with a complaint, and race names a path that another item takes during the run.
    void tool(std::string_view file, std::string_view content) const
    {
        std::ofstream(tools / file, std::ios::binary) << content;
    }
    /// The fake's runs: "move 3", "admin 15"...
    std::vector<std::string> runs() const
    {
        // Each line holds the kind of script and the number of its arguments. Before the first run
        // there is no log and the list is empty.
        std::vector<std::string> lines;
        std::istringstream in(contentOf(tools / "runs"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> lastArguments() const
    {
        std::vector<std::string> arguments;
        const auto all = contentOf(tools / "arguments");
        // Arguments are separated by NUL bytes because names may hold line feeds. Each one ends at
        // its NUL, so an empty argument is kept and nothing is added after the last.
        for (std::size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(all.substr(start, end - start));
        return arguments;
    }
};

} // namespace

TEST(FinderTrash, ScriptsAreTheTextsFinderAndTheShellExpect)
{
    // The sizes pin the scripts byte for byte in length, so an edit to one of them has to be
    // matched here.
    const std::pair<std::string_view, std::size_t> scripts[] = {
        {FinderTrash::moveScript, 496},
        {FinderTrash::moveBackScript, 377},
        {FinderTrash::adminScript, 397},
        {FinderTrash::putBackScript, 970},
    };
    for (const auto& [script, size] : scripts) {
        EXPECT_EQ(script.size(), size) << script;
        // The scripts are passed as arguments, so the checks also hold them to one form: no line
        // feed at the end, no blank before a line feed and no tabs.
        EXPECT_NE(script.back(), '\n');
        EXPECT_EQ(script.find(" \n"), std::string_view::npos);
        EXPECT_EQ(script.find('\t'), std::string_view::npos);
    }
}

TEST(FinderTrash, TellsWhyFromOsascriptsComplaint)
{
    // The second case holds both codes: -128 wins over -1743, so it reads as cancelled. Any other
    // complaint, and an empty one, falls back to the general text.
    const std::pair<std::string_view, const std::string&> cases[] = {
        {"execution error: User canceled. (-128)", cancelled},
        {"Not authorized to send Apple events to Finder. (-1743) ... (-128)", cancelled},
        {"execution error: Not authorized to send Apple events to Finder. (-1743)", notAllowed},
        {"execution error: Finder got an error: AppleEvent timed out. (-1712)", didNotMove},
        {"", didNotMove},
    };
    for (const auto& [err, text] : cases) {
        const auto error = FinderTrash::failure(err);
        EXPECT_EQ(error.code, FileError::fileWriteNoPermission) << err;
        EXPECT_EQ(error.description, text) << err;
    }
}

TEST(FinderTrash, MovesABatchInOneFinderRunAndRecordsWhereEachLanded)
{
    FinderMac mac;
    auto trash = mac.rootsTrash();
    EXPECT_TRUE(trash.moveAll({}).empty());
    EXPECT_TRUE(mac.runs().empty()) << "an empty batch starts nothing";

    // Takes the name in advance, so the new Tool.plist has to land under another one, Tool
    // 2.plist.
    mac.inTrash("Tool.plist", "earlier");
    const ItemPath plist = mac.write("Library/LaunchDaemons/Tool.plist");
    const ItemPath folder = mac.folder("Library/Application Support/Tool");
    mac.write("Library/Application Support/Tool/data");
    // This path is never created. It still goes to Finder with the others, and its failure must
    // stay in the second place without shifting the third result.
    const ItemPath gone = ItemPath(mac.temp.string()).appending("Library/Gone");
    const auto plistInode = inodeOf(plist);
    const auto folderInode = inodeOf(folder);

    const auto results = trash.moveAll({plist, gone, folder});
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"move 3"}));
    EXPECT_EQ(mac.lastArguments(), (std::vector<std::string>{plist.string(), gone.string(), folder.string()}));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].value(), mac.roots.trash().appending("Tool 2.plist"));
    // The inode tells the moved file from the earlier one of the same name.
    EXPECT_EQ(inodeOf(results[0].value()), plistInode);
    EXPECT_EQ(outcome(results[1]), didNotMove);
    // Finder names a folder with a trailing "/".
    EXPECT_EQ(results[2].value(), mac.roots.trash().appending("Tool"));
    EXPECT_EQ(inodeOf(results[2].value()), folderInode);

    const ItemPath single = mac.write("Library/Single");
    EXPECT_EQ(trash.move(single).value(), mac.roots.trash().appending("Single"));
}

TEST(FinderTrash, FindsInTheTrashWhatFinderMovedButDidNotName)
{
    FinderMac mac;
    auto trash = mac.rootsTrash();
    const ItemPath dropped = mac.write("Library/Dropped.plist");
    const ItemPath kept = mac.write("Library/Kept.plist");
    // A line feed in a name splits Finder's answer into two lines that name nothing.
    const ItemPath odd = mac.write("Library/it's \"odd\"\nname.txt");
    const ItemPath plain = mac.write("Library/Plain.txt");
    // Finder moves this item but its answer does not mention it, so its place has to be looked up
    // in the Trash.
    mac.tool("drop", dropped.string() + "\n");
    // This item is neither moved nor mentioned.
    mac.tool("keep", kept.string() + "\n");
    // None of these lines names an item in the Trash: there is loose text, a line in the other
    // script's form, the root folder, an empty line and the Trash folder itself. They must not be
    // taken for any item's new place.
    mac.tool("extra", "garbage\nok 1\n/\n\n" + mac.roots.trash().string() + "\n");
    const auto oddInode = inodeOf(odd);

    const auto results = trash.moveAll({dropped, kept, odd, plain});
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"move 4"}));
    EXPECT_EQ(mac.lastArguments(),
              (std::vector<std::string>{dropped.string(), kept.string(), odd.string(), plain.string()}));
    EXPECT_EQ(results[0].value(), mac.roots.trash().appending("Dropped.plist"));
    // Still where it was: the Trash is not searched.
    EXPECT_EQ(outcome(results[1]), didNotMove);
    EXPECT_TRUE(exists(kept));
    EXPECT_EQ(results[2].value(), mac.roots.trash().appending("it's \"odd\"\nname.txt"));
    // The answer could not name this item because of the line feed, so the inode confirms that the
    // search found the right one.
    EXPECT_EQ(inodeOf(results[2].value()), oddInode);
    EXPECT_EQ(results[3].value(), mac.roots.trash().appending("Plain.txt"));
}

TEST(FinderTrash, KnowsAnItemByItsVolumeAsWellAsItsInode)
{
    FinderMac mac;
    const fs::path macVolume = mac.temp / "mac";
    const fs::path otherVolume = mac.temp / "other";
    fs::create_directories(macVolume);
    fs::create_directories(otherVolume);
    // The result is empty when no volume of its own can be made for the outer folder; the test is
    // then skipped instead of failed.
    const auto passed = testsupport::onOwnVolume(macVolume, [&] {
        return testsupport::onOwnVolume(
                   otherVolume,
                   [&] {
                       // The roots lie on the first volume, so the fake must be told of this Trash
                       // in place of the one the constructor set.
                       const Roots roots = Roots::under(ItemPath(macVolume.string()));
                       fs::create_directories(roots.trash().string());
                       mac.tool("trash", roots.trash().string());
                       const ItemPath item = roots.homeLibrary().appending("Item");
                       fs::create_directories(roots.homeLibrary().string());
                       std::ofstream(item.string()) << "item";
                       // Each volume numbers its own inodes: one on the other volume shares the item's number.
                       std::optional<ItemPath> twin;
                       // Creates files on the other volume until one gets the item's inode number,
                       // giving up after 1000.
                       for (int i = 0; i < 1000 && !twin; ++i) {
                           const ItemPath candidate = ItemPath(otherVolume.string()).appending(std::to_string(i));
                           std::ofstream(candidate.string()) << "twin";
                           if (inodeOf(candidate) == inodeOf(item))
                               twin = candidate;
                       }
                       if (!twin)
                           return false;
                       // Finder's answer names only the twin; the item itself lies in the Trash.
                       mac.tool("drop", item.string() + "\n");
                       // With the inode alone as proof, the twin's path would be taken for the
                       // item's new place. The volume tells them apart, and the item is then found
                       // in the Trash.
                       mac.tool("extra", twin->string() + "\n");
                       // Built directly, because the helper in FinderMac would use the roots of
                       // the temporary folder and not those of this volume.
                       FinderTrash trash(roots, FinderTrash::runner(mac.osascript, false), mac.uid,
                                         ItemPath(macVolume.string()), roots.trash(),
                                         [](const ItemPath&) { return true; });
                       const auto results = trash.moveAll({item});
                       return results.front() && results.front().value() == roots.trash().appending("Item");
                   })
            .value_or(false);
    });
    if (!passed)
        GTEST_SKIP() << "no volumes of their own here";
    EXPECT_TRUE(*passed);
}

TEST(FinderTrash, AFailedRunFailsEveryItemWithTheTextOfItsComplaint)
{
    const std::pair<std::string_view, const std::string&> cases[] = {
        {"execution error: User canceled. (-128)\n", cancelled},
        {"execution error: Not authorized to send Apple events to Finder. (-1743)\n", notAllowed},
        {"execution error: Finder got an error: Handler can't handle objects of this class. (-10000)\n", didNotMove},
    };
    // Each case gets a Mac of its own, so neither the complaint nor the files carry over to the
    // next.
    for (const auto& [complaint, text] : cases) {
        FinderMac mac;
        auto trash = mac.rootsTrash();
        mac.tool("fail", complaint);
        const ItemPath first = mac.write("Library/First");
        const ItemPath second = mac.write("Library/Second");
        // A failed run names no item, so the one complaint stands for both.
        EXPECT_EQ(outcomes(trash.moveAll({first, second})), (std::vector<std::string>{text, text})) << complaint;
        EXPECT_TRUE(exists(first) && exists(second));

        const ItemPath trashed = mac.inTrash("Second");
        // Frees the destination, so that the put back fails because of the complaint and not
        // because something is in the way.
        fs::remove(second.string());
        EXPECT_EQ(outcome(trash.putBack(trashed, second)), text) << complaint;
        EXPECT_TRUE(exists(trashed));
    }
}

TEST(FinderTrash, ABatchOfAThousandItemsStartsOneFinderRun)
{
    FinderMac mac;
    auto trash = mac.rootsTrash();
    std::vector<ItemPath> paths;
    for (int i = 0; i < 1000; ++i)
        paths.push_back(mac.write("Library/Caches/item " + std::to_string(i)));
    const auto results = trash.moveAll(paths);
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"move 1000"}));
    ASSERT_EQ(results.size(), paths.size());
    EXPECT_TRUE(std::all_of(results.begin(), results.end(), [](const auto& result) { return result.ok(); }));
    // The last result still belongs to the last path, so the order holds over the whole batch.
    EXPECT_EQ(results[999].value(), mac.roots.trash().appending("item 999"));
}

TEST(FinderTrash, PutsRootsItemsBackInOneAdministratorRun)
{
    FinderMac mac;
    auto trash = mac.rootsTrash();
    // Names that a shell would split or a quote would end reach the script unchanged.
    const std::string names[] = {"com.example.tool.plist", "it's \"a\" $(name) `x`.plist", "two\nlines *.plist"};
    std::vector<Trash::Pair> pairs;
    std::vector<std::uint64_t> inodes;
    const ItemPath daemons = mac.folder("Library/LaunchDaemons");
    // Each file holds its own name as content, so two items exchanged on the way back would show.
    for (const auto& name : names) {
        pairs.push_back({mac.inTrash(name, name), daemons.appending(name)});
        // Noted before the run, because the script is given the inode and the item must keep it at
        // its destination.
        inodes.push_back(inodeOf(pairs.back().trashed));
    }

    const auto results = trash.putBackAll(pairs);
    EXPECT_EQ(outcomes(results), (std::vector<std::string>{"ok", "ok", "ok"}));
    // Six fixed arguments and three for each item: 6 + 3 * 3 = 15.
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"admin 15"}));
    EXPECT_EQ(contentOf(mac.tools / "prompt"), "Uninstall needs your Mac password to put back 3 items.");
    // The fixed part: the prompt, the script to run as administrator, the parking folder, a user's
    // number, the Trash folder and that folder's owner. Both numbers are the same here because the
    // test's user stands for root.
    std::vector<std::string> expected{contentOf(mac.tools / "prompt"),
                                      std::string(FinderTrash::putBackScript),
                                      mac.holding.string(),
                                      std::to_string(mac.uid),
                                      mac.roots.trash().string(),
                                      std::to_string(mac.uid)};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Each item adds its inode, its bare name in the Trash and its full destination, in that
        // order.
        expected.insert(expected.end(), {std::to_string(inodes[i]), names[i], pairs[i].original.string()});
        EXPECT_EQ(inodeOf(pairs[i].original), inodes[i]) << names[i];
        EXPECT_EQ(contentOf(pairs[i].original.string()), names[i]);
    }
    EXPECT_EQ(mac.lastArguments(), expected);
    EXPECT_TRUE(fs::is_empty(mac.holding.string())) << "the parking folder goes";
    EXPECT_TRUE(fs::is_empty(mac.roots.trash().string()));

    EXPECT_TRUE(trash.putBackAll({}).empty());
    // The empty batch above started no run, so nobody is asked for a password for nothing.
    EXPECT_EQ(mac.runs().size(), 1u);
}

TEST(FinderTrash, OnlyTheOkLinesOfTheAdministratorRunCount)
{
    FinderMac mac;
    // Records which script ran and with how many arguments. The runner below answers by itself, so
    // nothing is moved in this test.
    std::vector<std::pair<std::string_view, std::size_t>> calls;
    auto trash = mac.trash(mac.uid, [&](std::string_view script, const std::vector<std::string>& arguments) {
        calls.emplace_back(script, arguments.size());
        // Any script other than the administrator's gets an empty answer without a complaint.
        if (script != FinderTrash::adminScript)
            return FinderTrash::Output{};
        // Only items 1 and 3 are reported well. The second has a plain no, and the fourth only
        // malformed lines: no number, a letter, and a digit with a letter behind it. The 5 lies
        // beyond the four items sent. Items 2 and 4 therefore take the text of the complaint.
        return FinderTrash::Output{"ok 1\nno 2\nok 3\nok \nok x\nok 4x\nok 5\n",
                                   "execution error: User canceled. (-128)"};
    });
    const ItemPath daemons = mac.folder("Library/LaunchDaemons");
    std::vector<Trash::Pair> pairs;
    for (const auto* name : {"a", "b", "c", "d", "e"})
        pairs.push_back({mac.inTrash(name), daemons.appending(name)});
    // The fifth is not root's item: a link.
    fs::remove(pairs[4].trashed.string());
    // The owner is still the test's user, so it is being a link that keeps this item out of the
    // administrator run.
    fs::create_symlink("a", pairs[4].trashed.string());

    const auto results = trash.putBackAll(pairs);
    // Four of root's items in one administrator run; the link goes to Finder, who moves nothing here.
    using Call = std::pair<std::string_view, std::size_t>;
    // Four items make 6 + 4 * 3 = 18 arguments. Finder gets two, the destination folder and the
    // link.
    EXPECT_EQ(calls, (std::vector<Call>{{FinderTrash::adminScript, 6 + 4 * 3}, {FinderTrash::moveBackScript, 2}}));
    EXPECT_EQ(contentOf(mac.tools / "runs"), "") << "nothing but the recorder ran";
    // The link has the general text, since its own run gave no complaint; the cancelled prompt
    // belongs to the other run.
    EXPECT_EQ(outcomes(results), (std::vector<std::string>{"ok", cancelled, "ok", cancelled, didNotMove}));
}

TEST(FinderTrash, TheScriptReturnsAnItemThatChangedInTheTrashUnderAFreeName)
{
    FinderMac mac;
    // The real runner on the fake tool, wrapped below so that the Trash can change between the
    // check in putBack and the start of the script.
    const auto real = FinderTrash::runner(mac.osascript, false);
    const ItemPath trashed = mac.inTrash("Tool.plist", "trashed");
    const ItemPath original = mac.folder("Library/LaunchDaemons").appending("Tool.plist");
    // After the check, another item takes the trashed one's place; while the script holds that one,
    // a third takes the name in the Trash.
    auto trash = mac.trash(mac.uid, [&](std::string_view script, const std::vector<std::string>& arguments) {
        // The new file is renamed over the trashed one, so the name stays while the inode differs
        // from the one already passed to the script.
        mac.write("swap", "swapped");
        fs::rename((mac.temp / "swap"), trashed.string());
        mac.tool("race", trashed.string());
        return real(script, arguments);
    });

    EXPECT_EQ(outcome(trash.putBack(trashed, original)), didNotMove);
    EXPECT_FALSE(exists(original));
    // The script puts the item it held back into the Trash instead of sending it on. As the name
    // is taken again by then, it gets a number behind the whole name, unlike Finder's Tool
    // 2.plist.
    EXPECT_EQ(contentOf(mac.roots.trash().appending("Tool.plist 2").string()), "swapped");
    EXPECT_TRUE(exists(trashed)) << "the racing item";
    EXPECT_TRUE(fs::is_empty(mac.holding.string()));
}

TEST(FinderTrash, TheScriptAnswersNoForEachItemItDidNotPutBack)
{
    FinderMac mac;
    // Runs the script without putBackAll, whose own checks would turn some of these arguments down
    // before the script saw them.
    const auto run = FinderTrash::runner(mac.osascript, false);
    const ItemPath first = mac.inTrash("first", "first");
    const ItemPath second = mac.inTrash("second", "second");
    const ItemPath daemons = mac.folder("Library/LaunchDaemons");
    mac.write("Library/LaunchDaemons/second", "in the way");
    // Six fixed arguments come first, then three items of three. Each item is wrong in just one
    // way, so each no has a single cause.
    const std::vector<std::string> arguments{
        "prompt", std::string(FinderTrash::putBackScript), mac.holding.string(), std::to_string(mac.uid),
        mac.roots.trash().string(), std::to_string(mac.uid),
        // Another inode than the item's, something at the destination, a name that is no name.
        std::to_string(inodeOf(first) + 1), "first", daemons.appending("first").string(),
        std::to_string(inodeOf(second)), "second", daemons.appending("second").string(), std::to_string(inodeOf(first)),
        "../first", daemons.appending("first").string()};
    // The numbers in the answer count items from 1 in the order of the arguments.
    EXPECT_EQ(run(FinderTrash::adminScript, arguments), (FinderTrash::Output{"no 1\nno 2\nno 3\n\n", ""}));
    EXPECT_EQ(contentOf(first.string()), "first");
    EXPECT_EQ(contentOf(second.string()), "second");
    EXPECT_FALSE(exists(daemons.appending("first")));

    // Not the user's own Trash folder, or no parking folder to be had: no line, and a complaint.
    for (const auto& [index, value] : {std::pair<std::size_t, std::string>{5, std::to_string(mac.uid + 1)},
                                       {2, mac.holding.appending("missing").string()}}) {
        // Starts from the same arguments each time, so exactly one value differs: index 5 is the
        // owner of the Trash folder and index 2 the parking folder.
        auto refusing = arguments;
        refusing[index] = value;
        const auto refused = run(FinderTrash::adminScript, refusing);
        // An empty output differs from a list of no lines: the script stopped before it looked at
        // any item.
        EXPECT_EQ(refused.out, "") << value;
        EXPECT_NE(refused.err, "") << value;
    }
    EXPECT_TRUE(fs::is_empty(mac.holding.string()));
    EXPECT_EQ(contentOf(first.string()), "first");
}

TEST(FinderTrash, AnOsascriptThatCannotStartFailsTheWholeBatch)
{
    FinderMac mac;
    const auto missing = FinderTrash::runner((mac.temp / "no-osascript").string(), false);
    const auto output = missing(FinderTrash::moveScript, {"/x"});
    EXPECT_EQ(output.out, "");
    // A tool that cannot start gives a complaint in the output like a failed script, so callers
    // need no separate path for it.
    EXPECT_NE(output.err, "");

    auto trash = mac.trash(mac.uid, missing);
    const ItemPath item = mac.write("Library/Item");
    // The complaint holds neither of the two known codes, so the general text is used.
    EXPECT_EQ(outcomes(trash.moveAll({item})), (std::vector<std::string>{didNotMove}));
    const ItemPath trashed = mac.inTrash("Other");
    // The destination folder exists, since the item above was written into it, so the missing tool
    // is what fails.
    EXPECT_EQ(outcome(trash.putBack(trashed, item.parent().appending("Other"))), didNotMove);
    EXPECT_TRUE(exists(item) && exists(trashed));
}

TEST(FinderTrash, PutsBackNothingUnlessTheTrashAndTheDestinationAreAsExpected)
{
    FinderMac mac;
    const ItemPath daemons = mac.folder("Library/LaunchDaemons");
    const ItemPath item = mac.inTrash("Tool.plist");
    // This pair is good in itself. Each step below spoils one condition and mends it again, and
    // the last line puts the same pair back to prove that nothing else stood in the way.
    const Trash::Pair pair{item, daemons.appending("Tool.plist")};

    // Below a folder of the Trash, not at its top.
    fs::create_directories(mac.roots.trash().appending("Sub").string());
    const ItemPath below = mac.roots.trash().appending("Sub/Other.plist");
    std::ofstream(below.string()) << "x";
    // The item must lie directly in the Trash folder, since the script is given a bare name and
    // not a path.
    EXPECT_EQ(outcomes(mac.rootsTrash().putBackAll({{below, daemons.appending("Other.plist")}})),
              (std::vector<std::string>{didNotMove}));
    // A destination the safety rules refuse.
    EXPECT_EQ(outcomes(mac.trash(mac.uid, {}, [](const ItemPath&) { return false; }).putBackAll({pair})),
              (std::vector<std::string>{didNotMove}));
    // The holding folder is gone.
    fs::rename(mac.holding.string(), (mac.temp / "held").string());
    EXPECT_EQ(outcomes(mac.rootsTrash().putBackAll({pair})), (std::vector<std::string>{didNotMove}));
    // Mended before the next case, so that only one condition is broken at a time.
    fs::rename((mac.temp / "held").string(), mac.holding.string());
    // The Trash folder is a link to a folder of the user's.
    const fs::path trashFolder = mac.roots.trash().string();
    fs::rename(trashFolder, mac.temp / "RealTrash");
    // The path still leads to the same items, so a check that follows links would accept it. The
    // folder itself has to be a real one.
    fs::create_directory_symlink(mac.temp / "RealTrash", trashFolder);
    EXPECT_EQ(outcomes(mac.rootsTrash().putBackAll({pair})), (std::vector<std::string>{didNotMove}));
    fs::remove(trashFolder);
    fs::rename(mac.temp / "RealTrash", trashFolder);
    // Giving a folder to another user needs root, so this case runs only then. Ownership is
    // restored afterwards for the final put back.
    if (mac.uid == 0) {
        // Another user's Trash folder.
        ASSERT_EQ(::chown(trashFolder.c_str(), 501, 20), 0);
        EXPECT_EQ(outcomes(mac.rootsTrash().putBackAll({pair})), (std::vector<std::string>{didNotMove}));
        ASSERT_EQ(::chown(trashFolder.c_str(), 0, 0), 0);
    }
    // All the refusals came before a script was started, so no password would be asked for them.
    EXPECT_TRUE(mac.runs().empty()) << "no script ran";
    EXPECT_TRUE(exists(item));

    EXPECT_EQ(outcomes(mac.rootsTrash().putBackAll({pair})), (std::vector<std::string>{"ok"}));
}

TEST(FinderTrash, NeverPutsBackAsRootThroughALinkAboveTheDestination)
{
    FinderMac mac;
    const ItemPath real = mac.folder("Elsewhere/LaunchDaemons");
    fs::create_directories((mac.temp / "Library").string());
    // The destination folder is real, but the path to it passes through this link, one level above
    // the last folder.
    fs::create_directory_symlink(mac.temp / "Elsewhere", mac.temp / "Library/Linked");
    const ItemPath item = mac.inTrash("Tool.plist");
    const ItemPath original = ItemPath(mac.temp.string()).appending("Library/Linked/LaunchDaemons/Tool.plist");

    // Finder, who moves as the user, takes it instead.
    EXPECT_EQ(outcome(mac.rootsTrash().putBack(item, original)), "ok");
    // The file belongs to the user standing for root, so it would otherwise go by the
    // administrator run. The two arguments are the destination folder and the item.
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"moveBack 2"}));
    EXPECT_TRUE(exists(real.appending("Tool.plist")));
}

TEST(FinderTrash, PutsTheUsersItemsBackByFinderOneRunPerFolder)
{
    FinderMac mac;
    auto trash = mac.usersTrash();
    const ItemPath first = mac.folder("Library/First");
    const ItemPath second = mac.folder("Library/Second");
    // Two destinations are mixed on purpose: the first and third pairs must share a run although
    // another folder comes between them.
    const std::vector<Trash::Pair> pairs{
        {mac.inTrash("a"), first.appending("a")},
        {mac.inTrash("b"), second.appending("b")},
        {mac.inTrash("c"), first.appending("c")},
        // Finder keeps an item's name: one renamed in the Trash does not go back this way.
        {mac.inTrash("d 2"), first.appending("d")},
        // Nowhere to go.
        {mac.inTrash("e"), ItemPath(mac.temp.string()).appending("Library/Gone/e")},
    };
    EXPECT_EQ(outcomes(trash.putBackAll(pairs)), (std::vector<std::string>{"ok", "ok", "ok", didNotMove, didNotMove}));
    auto runs = mac.runs();
    // Sorted, so the test does not depend on which folder is served first.
    std::sort(runs.begin(), runs.end());
    // Three arguments are the first folder with a and c, and two are the second folder with b. The
    // renamed item and the one without a destination reach no script.
    EXPECT_EQ(runs, (std::vector<std::string>{"moveBack 2", "moveBack 3"}));
    EXPECT_TRUE(exists(first.appending("c")));
    EXPECT_TRUE(exists(pairs[3].trashed));

    // Finder stops at a name taken in the folder: that item and those after it stay.
    const std::vector<Trash::Pair> clash{{mac.inTrash("x"), first.appending("x")},
                                         {mac.inTrash("y"), first.appending("y")}};
    // The name x is now taken in the destination, while y is free.
    mac.write("Library/First/x");
    const auto results = trash.putBackAll(clash);
    // Although y has no obstacle of its own, it comes after x in the same run and stays in the
    // Trash too.
    EXPECT_EQ(outcomes(results), (std::vector<std::string>{didNotMove, didNotMove}));
    EXPECT_TRUE(exists(clash[0].trashed) && exists(clash[1].trashed));
}

TEST(FinderTrash, APutBackOfAThousandIntoTenFoldersStartsOneAdministratorRunAndTenFinderRuns)
{
    FinderMac mac;
    auto trash = mac.rootsTrash();
    std::vector<Trash::Pair> pairs;
    // Each of the ten folders gets one regular file and 99 links, a thousand items in all.
    for (int folder = 0; folder < 10; ++folder) {
        const ItemPath destination = mac.folder("Library/Folder " + std::to_string(folder));
        for (int i = 0; i < 100; ++i) {
            const std::string name = std::to_string(folder) + "-" + std::to_string(i);
            const ItemPath trashed = mac.roots.trash().appending(name);
            // One of root's files a folder; the others are links, which never go back as root's.
            if (i == 0)
                std::ofstream(trashed.string()) << name;
            else
                fs::create_symlink("nowhere", trashed.string());
            // The regular files are spread over the batch at places 0, 100, 200 and so on, so the
            // administrator's items have to be gathered from all ten folders.
            pairs.push_back({trashed, destination.appending(name)});
        }
    }
    const auto results = trash.putBackAll(pairs);
    ASSERT_EQ(results.size(), pairs.size());
    EXPECT_TRUE(std::all_of(results.begin(), results.end(), [](const auto& result) { return result.ok(); }));
    auto runs = mac.runs();
    std::sort(runs.begin(), runs.end());
    // Ten regular files give 6 + 10 * 3 = 36 arguments.
    std::vector<std::string> expected{"admin 36"};
    // Each Finder run has the folder and its 99 links, so 100 arguments.
    expected.insert(expected.end(), 10, "moveBack 100");
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(fs::is_empty(mac.roots.trash().string()));
}

TEST(FinderTrash, RootsItemsOfARemovalGoAndComeBackAsOneBatchEach)
{
    FinderMac mac;
    auto disk = std::make_shared<DiskFileSystem>();
    // One object serves as the ordinary trash and as the helper for root's items, both for the
    // Remover and for PutBack.
    auto finder = std::make_shared<FinderTrash>(mac.rootsTrash());
    const Safety safety(mac.roots);
    const ItemPath daemon = mac.write("Library/LaunchDaemons/com.example.tool.plist");
    const ItemPath helper = mac.write("Library/PrivilegedHelperTools/com.example.tool.helper");
    std::vector<Match> items;
    for (const auto& path : {daemon, helper}) {
        items.push_back(testsupport::foundMatch(*disk, path, Kind::launchDaemon));
        // Set by hand so that the Remover hands the item to the helper.
        items.back().needsRoot = true;
    }
    const auto approval = testsupport::approve(items, *finder, safety, *disk);
    ASSERT_TRUE(approval);
    const JournalRun run = Remover(disk, finder, safety, finder).runLeftovers(*approval, {daemon, helper});
    ASSERT_EQ(testsupport::originals(run), (std::vector<std::string>{daemon.string(), helper.string()}));
    // The journal records that the helper moved each item. PutBack works from this same run below.
    EXPECT_TRUE(run.entries[0].viaHelper && run.entries[1].viaHelper);
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"move 2"}));

    const auto back = PutBack(disk, finder, finder).run(run);
    EXPECT_EQ(back.restored.size(), 2u);
    EXPECT_TRUE(back.refused.empty());
    // Two items make 6 + 2 * 3 = 12 arguments, in one run after the earlier move.
    EXPECT_EQ(mac.runs(), (std::vector<std::string>{"move 2", "admin 12"}));
    EXPECT_TRUE(exists(daemon) && exists(helper));
}

TEST(FinderTrashDeathTest, StopsInsideATestHostAndOnTheMainThread)
{
    FinderMac mac;
    const ItemPath item = mac.write("Library/Item");
    // The true marks the runner as being inside a test host, where it must stop the process before
    // osascript starts.
    const auto guarded = FinderTrash::runner(mac.osascript, true);
    EXPECT_DEATH((void)guarded(FinderTrash::moveScript, {item.string()}), "test host");

    auto trash = mac.rootsTrash();
    // The statement runs in a child process, so marking the main thread there leaves this process
    // unmarked for the checks that follow.
    EXPECT_DEATH(
        {
            platform::thread::markMain();
            (void)trash.moveAll({item});
        },
        "main thread");
    EXPECT_DEATH(
        {
            platform::thread::markMain();
            (void)trash.putBackAll({{mac.inTrash("Item"), item}});
        },
        "main thread");
    // The log is a file on the disk, so a run started by one of the child processes would show
    // here as well.
    EXPECT_TRUE(mac.runs().empty()) << "osascript never ran";
    EXPECT_TRUE(exists(item));
}
