#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace tessary {

/// The accent colours of one application of the family, for dark and for light appearances.
struct AccentPair {
    /// A top-to-bottom gradient and the colour of accent text; all opaque 0xRRGGBB.
    struct Stops {
        std::uint32_t top = 0;
        std::uint32_t bottom = 0;
        std::uint32_t ink = 0;
        friend bool operator==(const Stops&, const Stops&) = default;
    };

    /// For the family's pairs, the application's identifier word.
    std::string name;
    Stops dark;
    Stops light;

    /// The text shown for the pair in test output: its name.
    const std::string& description() const { return name; }

    /// The pair of the family table with exactly this name (case-sensitive); the standard pair when none has it.
    static const AccentPair& named(std::string_view name);
    /// The family table, one pair per application, in its fixed order.
    static std::span<const AccentPair> family();
    /// The kit's own pair, outside the family table: the default accent of every view.
    static const AccentPair& standard();

    static const AccentPair& uninstall();
    static const AccentPair& pages();
    static const AccentPair& redact();
    static const AccentPair& compare();
    static const AccentPair& unwrap();
    static const AccentPair& capture();
    static const AccentPair& rename();
    static const AccentPair& shrink();
    static const AccentPair& convert();
    static const AccentPair& clipboard();
    static const AccentPair& timer();
    static const AccentPair& focus();

    friend bool operator==(const AccentPair&, const AccentPair&) = default;
};

std::ostream& operator<<(std::ostream& out, const AccentPair& pair);

} // namespace tessary
