/*
 * Drives the launchd tool as a child process and judges mostly by exit status. Whether a job is
 * loaded is found by asking the tool to print it, and stopping asks this before and after booting
 * the job out, since the state afterwards counts for more than the tool's answer. The three
 * actions are also handed out together as callbacks for code that knows nothing of this class.
 */
#include "bindings/launchd/Launchd.h"

#include "bindings/process/ChildProcess.h"
#include "platform/base/Fatal.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"

namespace uninstall {

Launchd::Launchd(std::string tool, bool testHost) : tool_(std::move(tool)), testHost_(testHost) {}

Launchd::Run Launchd::run(const std::vector<std::string>& arguments) const
{
    // Errors join the normal output, so the tool's complaint is at hand when a stop fails.
    const auto finished = ChildProcess::run({.executable = tool_,
                                             .arguments = arguments,
                                             .output = ChildProcess::Stream::pipe,
                                             .error = ChildProcess::Stream::toOutput});
    if (!finished)
        return {-1, finished.error().description};
    return {finished.value().exit.status(), platform::unicode::repaired(platform::textOf(finished.value().output))};
}

bool Launchd::isLabel(std::string_view text)
{
    // The loop below would let an empty text through, so it is refused here.
    if (text.empty() || text.front() == '-')
        return false;
    // By characters as a reader sees them, so a letter written with a combining accent counts as one
    // letter, whichever Unicode form the label came in.
    for (const auto& character : platform::unicode::characters(text)) {
        // Judges a character by its first code point: "e" followed by a combining accent passes as
        // "e". A slash fails, so "a/b" cannot add a part to the target path.
        const char32_t c = platform::unicode::codePoints(character).front();
        if (!platform::unicode::isLetter(c) && !platform::unicode::isNumber(c) && c != U'.' && c != U'-' && c != U'_')
            return false;
    }
    return true;
}

std::string Launchd::target(const std::string& label)
{
    // For user 501 and "com.example.agent" this gives "gui/501/com.example.agent".
    return "gui/" + std::to_string(platform::process::userID()) + "/" + label;
}

bool Launchd::isLoaded(const std::string& label) const { return run({"print", target(label)}).status == 0; }

LaunchStop::Result Launchd::stop(const std::string& label) const
{
    if (!isLabel(label))
        return LaunchStop::Result::failed("not a label");
    if (!isLoaded(label))
        return LaunchStop::Result::notLoaded();
    const Run bootout = run({"bootout", target(label)});
    if (!isLoaded(label))
        return LaunchStop::Result::stopped();
    if (bootout.status == 0)
        return LaunchStop::Result::failed("still loaded");
    return LaunchStop::Result::failed(platform::unicode::trimmed(bootout.output));
}

void Launchd::setEnabled(const std::string& label, bool enabled) const
{
    // Comes before the label check, so a test host stops even on a text that is no label.
    if (testHost_)
        platform::fatal("launchd jobs may not be enabled or disabled inside a test host");
    if (!isLabel(label))
        return;
    (void)run({enabled ? "enable" : "disable", target(label)});
}

LaunchStop Launchd::launchStop() const
{
    // The callbacks hold their own copy, so they stay usable after this object is gone.
    const Launchd launchd = *this;
    return LaunchStop{
        .stopper = [launchd](const std::string& label) { return launchd.stop(label); },
        .disabler = [launchd](const std::string& label) { launchd.setEnabled(label, false); },
        .enabler = [launchd](const std::string& label) { launchd.setEnabled(label, true); },
    };
}

} // namespace uninstall
