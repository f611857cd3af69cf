#include "TessaryUI/MacCalls/Opener.h"

#include "TessaryUI/MacCalls/CallsLog.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

#include <filesystem>
#include <system_error>

namespace tessary::ui {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The program of an application bundle: its information file's "CFBundleExecutable" in Contents/MacOS.
// The name must be a name, so that a bundle cannot point its opener anywhere else on the disk.
std::optional<std::string> bundleProgram(const fs::path& bundle)
{
    const auto information = platform::informationAt((bundle / "Contents/Info.plist").string());
    const std::string* name = information ? platform::plist::string(*information, "CFBundleExecutable") : nullptr;
    if (!name || name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos)
        return std::nullopt;
    return (bundle / "Contents/MacOS" / *name).string();
}

} // namespace

Opener::Opener(std::optional<std::string> program) : program_(std::move(program)) {}

Opener Opener::fromPath()
{
    const auto path = platform::process::environment("PATH");
    return Opener(platform::process::findExecutable("xdg-open", path.value_or("")));
}

bool Opener::open(const platform::URL& url) const
{
    const auto log = callsLog();
    if (url.scheme().empty()) {
        log.error("not opened: \"" + url.string() + "\" is no absolute URL");
        return false;
    }
    if (auto path = url.filePath()) {
        while (path->size() > 1 && path->back() == '/')
            path->pop_back();
        std::error_code error;
        if (endsWith(*path, ".app") && fs::is_directory(*path, error)) {
            const auto program = bundleProgram(*path);
            if (!program) {
                log.error("not opened: " + *path + " names no program of its own");
                return false;
            }
            if (auto started = platform::process::startDetached(*program, {}); !started) {
                log.error("not opened: " + started.error().localizedDescription());
                return false;
            }
            return true;
        }
    }
    if (!program_) {
        log.error("not opened: no opener (xdg-open) for " + url.string());
        return false;
    }
    if (auto started = platform::process::startDetached(*program_, {url.string()}); !started) {
        log.error("not opened: " + started.error().localizedDescription());
        return false;
    }
    return true;
}

} // namespace tessary::ui
