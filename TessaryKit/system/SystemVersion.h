#pragma once

#include <string>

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

    friend bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

} // namespace tessary
