#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/finder/LaunchStop.h"

#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The logged-in user's launchd jobs, stopped, disabled and enabled by label through the system's
/// launchd tool in the user's GUI domain ("gui/<uid>/<label>"); the system domain is never touched.
/// A text that is no label never reaches the tool, so it cannot be taken for an option. Every call
/// blocks while the tool runs, without a time limit; calls may overlap.
class Launchd {
public:
    static constexpr const char* defaultTool = "/bin/launchctl";

    /// What one run of the tool came to.
    struct Run {
        /// The exit status; -1 when the tool could not be started.
        int status = 0;
        /// Standard output and standard error as the tool wrote them, or why it could not start.
        std::string output;
        friend bool operator==(const Run&, const Run&) = default;
    };

    /// `testHost` set makes enabling and disabling stop the program, so no test touches the user's jobs.
    explicit Launchd(std::string tool = defaultTool, bool testHost = tessary::TestHost::isActive);

    Run run(const std::vector<std::string>& arguments) const;
    /// At least one character, each a letter, a digit, ".", "-" or "_" (letters and digits of any
    /// script), the first not "-".
    static bool isLabel(std::string_view text);
    /// The job's target in the user's GUI domain.
    static std::string target(const std::string& label);
    /// The tool can print the job; false also when the tool cannot start.
    bool isLoaded(const std::string& label) const;
    /// Boots the job out; stopped when it is gone afterwards, whatever the tool answered. Fails with
    /// "not a label" without running anything, with "still loaded" when the tool claimed success, and
    /// otherwise with the tool's own words, trimmed.
    LaunchStop::Result stop(const std::string& label) const;
    /// Enables or disables the job; what the tool answers is not looked at, and a text that is no
    /// label does nothing.
    void setEnabled(const std::string& label, bool enabled) const;
    /// Stops with `stop`, disables and enables with `setEnabled`, over a copy of this binding.
    LaunchStop launchStop() const;

private:
    std::string tool_;
    bool testHost_;
};

} // namespace uninstall
