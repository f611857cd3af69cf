// The disk-image tool over tar archives standing in for disk images. "attach ... -mountpoint <folder>
// <image>" unpacks the image into the folder with the system's tar (links stay links), as if the
// image were mounted there; an image that is no tar archive does not attach (status 1). "detach
// <folder> -force" empties the folder, as an unmount leaves it.

#include "FakeTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace {

int untar(const std::string& image, const std::string& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execl("/usr/bin/tar", "tar", "-xf", image.c_str(), "-C", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const auto call = fake::begin(argc, argv);
    const auto& arguments = call.arguments;
    if (!arguments.empty() && arguments[0] == "attach") {
        // The mount point's folder follows "-mountpoint"; the image comes last.
        const auto mountpoint = std::find(arguments.begin(), arguments.end(), "-mountpoint");
        if (arguments.end() - mountpoint < 3) {
            fake::print(stderr, "hdiutil: attach: no mount point or no image\n");
            return 1;
        }
        if (untar(arguments.back(), *(mountpoint + 1)) != 0) {
            fake::print(stderr, "hdiutil: attach failed - image not recognized\n");
            return 1;
        }
        fake::print(stdout, "/dev/disk9s1\t\t" + *(mountpoint + 1) + "\n");
        return 0;
    }
    if (arguments.size() >= 2 && arguments[0] == "detach") {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(arguments[1], error))
            std::filesystem::remove_all(entry.path(), error);
        fake::print(stdout, "\"" + arguments[1] + "\" ejected.\n");
        return 0;
    }
    fake::print(stderr, "Usage: hdiutil <verb> <options>\n");
    return 1;
}
