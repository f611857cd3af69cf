/*
 * Holds the accent colours in one fixed table and hands out references to its rows. The enum gives
 * each row its index; the accessors such as pages() read a row by that index, and named searches
 * the same rows by text. The standard pair is a separate object that named falls back to, so a
 * lookup always yields a usable reference. Table and standard pair are built on first use and last
 * until the program ends.
 */
#include "TessaryKit/look/AccentPair.h"

#include <array>
#include <ostream>

namespace tessary {

namespace {

// The order is part of the table: a lookup walks it from the start.
enum Member {
    // Each value is the index of a row in table(), so both lists must change together; a row moved
    // alone would make an accessor return another pair's colours.
    uninstallPair,
    pagesPair,
    redactPair,
    comparePair,
    unwrapPair,
    capturePair,
    renamePair,
    shrinkPair,
    convertPair,
    clipboardPair,
    timerPair,
    focusPair,
    // Sizes the array. One row too many does not compile, but one too few does, and leaves a last
    // pair with an empty name and zero colours.
    memberCount
};

const std::array<AccentPair, memberCount>& table()
{
    // A local static is initialised once, even when several threads ask first, and is ready for
    // callers that run during static initialisation.
    static const std::array<AccentPair, memberCount> pairs{{
        {"uninstall", {0xB9F783, 0x88D433, 0xB0F275}, {0x4F8207, 0x426F02, 0x426F02}},
        {"pages", {0x8CC8FF, 0x4F9BF0, 0x8AC4FF}, {0x1F63C7, 0x1650A8, 0x1650A8}},
        {"redact", {0xFF9A8A, 0xF0604E, 0xFF958A}, {0xC23A2B, 0xA32D20, 0xA32D20}},
        {"compare", {0xC7A8FF, 0x9A72F5, 0xC3A4FF}, {0x6A3FD0, 0x5731AF, 0x5731AF}},
        {"unwrap", {0x7FE6D8, 0x3CC4B2, 0x7ADFD1}, {0x0F7F72, 0x0B675C, 0x0B675C}},
        {"capture", {0xFFC27A, 0xF39A2E, 0xFFBE75}, {0xB4620A, 0x944F06, 0x944F06}},
        {"rename", {0xFFA3D1, 0xF06AAE, 0xFF9ECB}, {0xB8327A, 0x9A2765, 0x9A2765}},
        {"shrink", {0xF7E37A, 0xE0C234, 0xF2DD75}, {0x7D6A00, 0x665600, 0x665600}},
        {"convert", {0x86E1FF, 0x3FBDEB, 0x82DCFA}, {0x0A6E96, 0x08597A, 0x08597A}},
        {"clipboard", {0xA9B4FF, 0x7282F2, 0xA5B0FF}, {0x3A47C2, 0x2F3AA1, 0x2F3AA1}},
        {"timer", {0x9BF0B8, 0x55D487, 0x96EBB3}, {0x1C7A45, 0x156338, 0x156338}},
        {"focus", {0xE6A6FF, 0xC36EF0, 0xE2A1FF}, {0x8A33B8, 0x722899, 0x722899}},
    }};
    return pairs;
}

} // namespace

const AccentPair& AccentPair::named(std::string_view name)
{
    for (const AccentPair& pair : table())
        if (pair.name == name)
            return pair;
    // Reached for an unknown name, for "Focus" with its capital, and for "standard" itself, which
    // has no row.
    return standard();
}

std::span<const AccentPair> AccentPair::family() { return table(); }

const AccentPair& AccentPair::standard()
{
    static const AccentPair pair{"standard", {0xFFFFFF, 0xD6D1EE, 0xECE9FA}, {0x34304F, 0x242138, 0x2B2840}};
    return pair;
}

const AccentPair& AccentPair::uninstall() { return table()[uninstallPair]; }
const AccentPair& AccentPair::pages() { return table()[pagesPair]; }
const AccentPair& AccentPair::redact() { return table()[redactPair]; }
const AccentPair& AccentPair::compare() { return table()[comparePair]; }
const AccentPair& AccentPair::unwrap() { return table()[unwrapPair]; }
const AccentPair& AccentPair::capture() { return table()[capturePair]; }
const AccentPair& AccentPair::rename() { return table()[renamePair]; }
const AccentPair& AccentPair::shrink() { return table()[shrinkPair]; }
const AccentPair& AccentPair::convert() { return table()[convertPair]; }
const AccentPair& AccentPair::clipboard() { return table()[clipboardPair]; }
const AccentPair& AccentPair::timer() { return table()[timerPair]; }
const AccentPair& AccentPair::focus() { return table()[focusPair]; }

std::ostream& operator<<(std::ostream& out, const AccentPair& pair) { return out << pair.description(); }

} // namespace tessary
