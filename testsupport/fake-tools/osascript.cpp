// osascript with a Finder over a Mac laid out in a folder. It reads its script from standard input
// ("-" first, the script's arguments after it) and knows exactly four scripts, byte for byte: the
// Finder Trash's move, move back and administrator scripts, and the put-back shell script the
// administrator script runs. Any other script is a syntax error. Files of its folder:
//
// trash      the Trash folder Finder moves items into, under the first free name ("a 2.txt");
//            the answer names each moved item's path, a folder's with a trailing "/".
// drop       paths, one a line, that Finder moves but leaves out of its answer;
// keep       paths, one a line, that Finder does not move;
// extra      text added to the end of the move answer;
// fail       when there, the run does nothing, writes its content as the complaint and exits 1.
//
// It writes: runs (the script's name, "move", "moveBack", "admin" or "unknown", and the number of
// its arguments, one line a run), arguments (the last run's arguments, each ended by a NUL byte) and
// prompt (the last administrator run's password prompt).
//
// The administrator run checks that its second argument is the put-back script, swaps the script's
// "/usr/bin/stat -f" for this folder's "stat" and runs it with /bin/sh, as the Mac's
// `do shell script` does: its standard output is the answer, an exit status other than 0 a
// complaint. Started as "stat", the fake answers the BSD stat's "-f <format> <file>" for the formats
// %i (inode) and %u (owner) of the item itself, links not followed. When its folder holds "race", it
// makes an empty file at the path that file names while it answers for any item but ".", once: an
// item that appears while the script holds another.

#include "FakeTool.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view moveScript = R"script(on run argv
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

constexpr std::string_view moveBackScript = R"script(on run argv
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

constexpr std::string_view adminScript = R"script(on run argv
    set cmd to "/bin/sh -c " & quoted form of (item 2 of argv) & " uninstall-putback"
    repeat with i from 3 to count of argv
        set cmd to cmd & " " & quoted form of (item i of argv)
    end repeat
    with timeout of 900 seconds
        return do shell script cmd with prompt (item 1 of argv) with administrator privileges without altering line endings
    end timeout
end run)script";

constexpr std::string_view putBackScript = R"script(set -u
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

namespace fs = std::filesystem;

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool listed(const fs::path& file, const std::string& path)
{
    const auto lines = fake::lines(file);
    return std::find(lines.begin(), lines.end(), path) != lines.end();
}

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

/// "a.txt", then "a 2.txt", "a 3.txt"...
std::string freePath(const std::string& folder, const std::string& name)
{
    if (!exists(folder + "/" + name))
        return folder + "/" + name;
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    for (int k = 2;; ++k) {
        const auto candidate = folder + "/" + stem + " " + std::to_string(k) + extension;
        if (!exists(candidate))
            return candidate;
    }
}

std::string moveToTrash(const fake::Call& call, const std::vector<std::string>& paths)
{
    auto trash = fake::read(call.folder / "trash").value_or("");
    while (!trash.empty() && trash.back() == '\n')
        trash.pop_back();
    std::string out;
    for (const auto& path : paths) {
        if (!exists(path) || listed(call.folder / "keep", path))
            continue;
        const auto landing = freePath(trash, nameOf(path));
        if (std::rename(path.c_str(), landing.c_str()) != 0)
            continue;
        if (listed(call.folder / "drop", path))
            continue;
        struct stat info {};
        const bool folder = ::lstat(landing.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        out += landing + (folder ? "/" : "") + "\n";
    }
    return out + fake::read(call.folder / "extra").value_or("");
}

int moveBack(const std::vector<std::string>& arguments)
{
    struct stat info {};
    if (arguments.empty() || ::stat(arguments[0].c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fake::print(stderr, "execution error: File wasn't found. (-43)\n");
        return 1;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!exists(arguments[i]))
            continue;
        const auto target = arguments[0] + "/" + nameOf(arguments[i]);
        if (exists(target) || std::rename(arguments[i].c_str(), target.c_str()) != 0) {
            fake::print(stderr, "execution error: Finder got an error: An item with the same name already exists "
                                "in this location. (-15267)\n");
            return 1;
        }
    }
    fake::print(stdout, "\n");
    return 0;
}

/// `do shell script` of the put-back script, run as this user, who stands for root here.
int administrator(const fake::Call& call, const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2 || arguments[1] != putBackScript) {
        fake::print(stderr, "execution error: not the put-back script (1)\n");
        return 1;
    }
    fake::write(call.folder / "prompt", arguments[0]);
    std::string script(putBackScript);
    const std::string real = "/usr/bin/stat -f";
    const std::string shim = "'" + (call.folder / "stat").string() + "' -f";
    for (std::size_t at; (at = script.find(real)) != std::string::npos;)
        script.replace(at, real.size(), shim);
    std::error_code ignored;
    fs::create_symlink("osascript", call.folder / "stat", ignored);

    std::vector<std::string> words{"/bin/sh", "-c", script, "uninstall-putback"};
    words.insert(words.end(), arguments.begin() + 2, arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe(pipe) != 0)
        return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::execv("/bin/sh", argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fake::print(stderr, "execution error: The command exited with a non-zero status. (" +
                                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 1) + ")\n");
        return 1;
    }
    fake::print(stdout, out + "\n");
    return 0;
}

/// BSD stat's "-f <format> <file>" for %i and %u.
int stat(int argc, char** argv)
{
    if (argc != 4 || std::string_view(argv[1]) != "-f")
        return 1;
    struct stat info {};
    if (::lstat(argv[3], &info) != 0) {
        fake::print(stderr, std::string("stat: ") + argv[3] + ": stat: No such file or directory\n");
        return 1;
    }
    const auto race = std::filesystem::path(argv[0]).parent_path() / "race";
    if (std::string_view(argv[3]) != ".")
        if (const auto path = fake::read(race)) {
            if (!exists(*path))
                std::ofstream(*path) << "";
            std::filesystem::remove(race);
        }
    std::string out;
    for (const char* at = argv[2]; *at != '\0'; ++at) {
        if (at[0] == '%' && at[1] == 'i')
            out += std::to_string(info.st_ino), ++at;
        else if (at[0] == '%' && at[1] == 'u')
            out += std::to_string(info.st_uid), ++at;
        else
            out += *at;
    }
    fake::print(stdout, out + "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (fs::path(argv[0]).filename() == "stat")
        return stat(argc, argv);
    const auto call = fake::begin(argc, argv);
    if (call.arguments.empty() || call.arguments[0] != "-") {
        fake::print(stderr, "osascript: the fake reads its script from standard input only\n");
        return 1;
    }
    const std::vector<std::string> arguments(call.arguments.begin() + 1, call.arguments.end());
    std::string script(std::istreambuf_iterator<char>(std::cin), {});

    std::string all;
    for (const auto& argument : arguments)
        all += argument + '\0';
    fake::write(call.folder / "arguments", all);
    const std::string name = script == moveScript       ? "move"
                             : script == moveBackScript ? "moveBack"
                             : script == adminScript    ? "admin"
                                                        : "unknown";
    {
        const auto runs = call.folder / "runs";
        fake::write(runs, fake::read(runs).value_or("") + name + " " + std::to_string(arguments.size()) + "\n");
    }
    if (name == "unknown") {
        fake::print(stderr, "syntax error: A unknown token can't go after this identifier. (-2740)\n");
        return 1;
    }
    if (const auto complaint = fake::read(call.folder / "fail")) {
        fake::print(stderr, *complaint);
        return 1;
    }
    if (name == "move") {
        fake::print(stdout, moveToTrash(call, arguments) + "\n");
        return 0;
    }
    if (name == "moveBack")
        return moveBack(arguments);
    return administrator(call, arguments);
}
