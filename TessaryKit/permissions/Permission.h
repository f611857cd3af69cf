#pragma once

// The Mac's privacy permissions that only the user can grant, each with the labels the user follows
// in System Settings to reach its switch.

#include <string>
#include <vector>

namespace tessary {

struct Permission {
    /// Stable; also names the permission's flag in the user's settings ("grant.<id>.seen").
    std::string id;
    /// The labels in System Settings, outermost first.
    std::vector<std::string> pane;

    static const Permission& screenRecording();
    static const Permission& fullDiskAccess();
    static const Permission& microphone();
    static const Permission& camera();
    static const Permission& inputMonitoring();
    /// Made once, on first use, for the running system's major version; the same value afterwards.
    static const Permission& accessibility();
    /// The accessibility permission as System Settings shows it on that major version: its pane was
    /// renamed on macOS 27.
    static Permission accessibility(int major);

    /// The major version of the running macOS (`SystemVersion::running`), which the program tells once
    /// at start, before the first use of `accessibility()`.
    static int systemMajor();

    /// "System Settings > Privacy & Security > Full Disk Access".
    std::string paneText() const;

    friend bool operator==(const Permission&, const Permission&) = default;
};

} // namespace tessary
