#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessary {

/// The version of the running macOS. There is no Mac to ask here, so the program tells it once at
/// start, before anything reads it; 26.0.0 until then.
struct SystemVersion {
    int major = 26;
    int minor = 0;
    int patch = 0;

    /// "26.0.0": the three numbers in decimal, the patch number even when it is 0.
    std::string text() const;

    /// The version the program was told; safe from any thread.
    static SystemVersion running();
    static void setRunning(SystemVersion version);

    /// "15", "15.1" or "15.1.2", the missing numbers 0; nothing for any other text.
    static std::optional<SystemVersion> parse(std::string_view text);
    /// The `ProductVersion` of a Mac's SystemVersion.plist; nothing when the file is missing, cannot be
    /// read or gives no version.
    static std::optional<SystemVersion> fromPlist(const std::string& file);

    friend bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

/// The line that names the running system in the report for support: "macOS" and its version on a
/// Mac, the system's own name and version elsewhere, none when neither could be read.
struct SystemLine {
    std::string label;
    std::string text;

    /// The line of that macOS version.
    static SystemLine of(SystemVersion version) { return {.label = "macOS", .text = version.text()}; }
    /// The `PRETTY_NAME` of an os-release file, else its `NAME` and `VERSION`, under "System"; nothing
    /// when the file is missing, cannot be read or names no system.
    static std::optional<SystemLine> fromOSRelease(const std::string& file);

    /// The line the program was told; until it is told, the line of the running macOS version. Safe
    /// from any thread.
    static std::optional<SystemLine> running();
    static void setRunning(std::optional<SystemLine> line);

    friend bool operator==(const SystemLine&, const SystemLine&) = default;
};

} // namespace tessary
