#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/trash/Trash.h"
#include "bindings/trash/SystemTrash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The Trash for items the user cannot move alone, those that need administrator rights. It never
/// moves them itself: Finder moves them to the Trash through Apple Events, showing its own password
/// prompt where one is needed, and puts them back, except those owned by root, which a shell script
/// run with administrator privileges puts back after one password prompt for the whole batch. Every
/// script is an AppleScript handed to osascript through `run`.
///
/// Each failure it makes itself is "no permission" (513) with a text of the message catalog chosen
/// from osascript's complaint (`failure`), the reason callers show for an item that did not move.
/// The batch calls block for as long as Finder or the password prompt take, so they stop the program
/// on the main thread. Nothing is kept between calls.
class FinderTrash final : public Trash {
public:
    /// What osascript wrote: standard output as it came, standard error trimmed.
    struct Output {
        std::string out;
        std::string err;
        friend bool operator==(const Output&, const Output&) = default;
    };
    /// Runs one AppleScript with its arguments.
    using Run = std::function<Output(std::string_view script, const std::vector<std::string>& arguments)>;
    /// Whether a put-back destination may be written at all.
    using Allowed = std::function<bool(const ItemPath&)>;

    /// `roots` find the user's Trash folder of each volume, as `SystemTrash` does. An empty `run` is
    /// `osascript`. Only items lying directly in `trashFolder` are put back; those owned by
    /// `rootOwner` go back through the administrator script, which parks each in a private folder
    /// below `holding` on its way. No item goes back to a destination `allowed` refuses, nor to any
    /// while it is empty.
    FinderTrash(Roots roots, Run run, std::uint32_t rootOwner, ItemPath holding, ItemPath trashFolder, Allowed allowed);

    /// `SystemTrash::canTrash`.
    bool canTrash(const ItemPath& path) const override;
    /// `moveAll` of the one path.
    platform::Result<ItemPath> move(const ItemPath& path) override;
    /// `putBackAll` of the one pair.
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override;
    /// One Finder run for the whole batch. An item Finder's answer does not name is looked for by its
    /// device and inode at the top of its volume's Trash, unless it is still where it was.
    std::vector<platform::Result<ItemPath>> moveAll(const std::vector<ItemPath>& paths) override;
    /// Root's items in one administrator run, the others by Finder, one run per destination folder.
    /// Every pair fails, and nothing runs, unless the Trash folder is a folder (not a link) of this
    /// user and the holding folder is there. Root never puts an item back below a link, which would
    /// take it elsewhere: such an item is Finder's. A Finder move counts once the item left the
    /// Trash and something is at its destination.
    std::vector<platform::Result<void>> putBackAll(const std::vector<Pair>& pairs) override;
    /// `SystemTrash::folderFor`: Finder moves an item where the file manager would.
    std::optional<ItemPath> folderFor(const ItemPath& path) const override;

    /// The error for osascript's complaint: "-128" (a password prompt cancelled) before "-1743"
    /// (not allowed to send Apple Events to Finder), else "Finder didn't move it".
    static platform::FileError failure(std::string_view err);

    /// Runs a script through the osascript at `executable`: the script on standard input, the
    /// arguments after "-"; standard error is read while standard output is, so neither pipe can
    /// stall it. A tool that cannot start gives no output and the start error's text as `err`; the
    /// exit status is not looked at, the complaint is. With `testHost` set, the run stops the program
    /// instead, so no test ever scripts the real Finder.
    static Run runner(std::string executable, bool testHost = tessary::TestHost::isActive);
    /// The system's osascript.
    static Output osascript(std::string_view script, const std::vector<std::string>& arguments);

    // The scripts, byte for byte: the administrator run and the Finder runs expect exactly these.

    /// Moves its arguments to the Trash and answers where each landed, one POSIX path a line, a
    /// folder's with a trailing "/".
    static constexpr std::string_view moveScript = R"script(on run argv
    set theItems to {}
    repeat with p in argv
        try
            set end of theItems to (POSIX file (contents of p)) as alias
        end try
    end repeat
    with timeout of 900 seconds
        tell application "Finder" to set moved to delete theItems
    end timeout
    if class of moved is not list then set moved to {moved}
    set out to ""
    repeat with x in moved
        set out to out & POSIX path of (x as alias) & linefeed
    end repeat
    return out
end run)script";

    /// Moves its second and later arguments into the folder its first names.
    static constexpr std::string_view moveBackScript = R"script(on run argv
    set dest to (POSIX file (item 1 of argv)) as alias
    set theItems to {}
    repeat with i from 2 to count of argv
        try
            set end of theItems to (POSIX file (item i of argv)) as alias
        end try
    end repeat
    with timeout of 900 seconds
        tell application "Finder" to move theItems to dest
    end timeout
    return ""
end run)script";

    /// Runs its second argument with /bin/sh as an administrator, the further arguments after it,
    /// with its first as the password prompt.
    static constexpr std::string_view adminScript = R"script(on run argv
    set cmd to "/bin/sh -c " & quoted form of (item 2 of argv) & " uninstall-putback"
    repeat with i from 3 to count of argv
        set cmd to cmd & " " & quoted form of (item i of argv)
    end repeat
    with timeout of 900 seconds
        return do shell script cmd with prompt (item 1 of argv) with administrator privileges without altering line endings
    end timeout
end run)script";

    /// Puts root's items back from the Trash. Its arguments: "<holding> <owner> <trash> <uid>", then
    /// "<inode> <name in the Trash> <destination>" for each item; it answers "ok <n>" or "no <n>" for
    /// the n-th. Each item is parked in a fresh private folder first and goes on only when it is still
    /// the one that was trashed and nothing is at its destination; otherwise it returns to the Trash
    /// under a free name. Exits 1, with no line, when the Trash folder is not the user's own.
    static constexpr std::string_view putBackScript = R"script(set -u
parent=$1 owner=$2 trash=$3 user=$4
shift 4
cd -P -- "$trash" 2>/dev/null || exit 1
[ "$(/bin/pwd -P)" = "$trash" ] && [ "$(/usr/bin/stat -f %u .)" = "$user" ] || exit 1
S=$(/usr/bin/mktemp -d "$parent/uninstall-putback.XXXXXX") || exit 1
n=0
while [ $# -ge 3 ]; do
  id=$1 name=$2 to=$3
  shift 3
  n=$((n + 1))
  held="$S/$n"
  case "$name" in */* | . | .. | "") echo "no $n"; continue ;; esac
  if /bin/mv -n -- "./$name" "$held" 2>/dev/null && { [ -e "$held" ] || [ -L "$held" ]; }; then
    if [ ! -L "$held" ] && [ "$(/usr/bin/stat -f '%i %u' "$held")" = "$id $owner" ] && [ ! -e "$to" ] && [ ! -L "$to" ] \
      && /bin/mv -n -- "$held" "$to" 2>/dev/null && [ ! -e "$held" ] && [ ! -L "$held" ]; then
      echo "ok $n"
      continue
    fi
    back="./$name" k=2
    while [ -e "$back" ] || [ -L "$back" ]; do back="./$name $k"; k=$((k + 1)); done
    /bin/mv -n -- "$held" "$back" 2>/dev/null
  fi
  echo "no $n"
done
/bin/rmdir "$S" 2>/dev/null
exit 0)script";

private:
    struct Candidate {
        std::size_t index = 0;
        std::uint64_t inode = 0;
    };
    std::vector<Candidate> administratorCandidates(const std::vector<Pair>& pairs,
                                                   const std::vector<std::size_t>& eligible,
                                                   std::uint64_t holdingDevice) const;

    // Shared by copies: it remembers each volume's Trash folder.
    std::shared_ptr<SystemTrash> system_;
    Run run_;
    std::uint32_t rootOwner_;
    ItemPath holding_;
    ItemPath trashFolder_;
    Allowed allowed_;
};

} // namespace uninstall
