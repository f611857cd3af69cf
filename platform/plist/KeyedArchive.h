#pragma once

// Reading the Mac's keyed archives (the NSKeyedArchiver format): a property list whose "$objects"
// table holds every archived object once, objects refer to each other by UID, and "$top" names the
// root. Decoding is secure in the Mac's sense: only the classes the caller allows are built, and any
// other class, a broken reference or a cycle fails the whole archive.

#include "platform/base/Bytes.h"
#include "platform/plist/Plist.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class KeyedArchive {
public:
    /// The classes this reader can build, each also under its mutable subclass's name
    /// ("NSMutableDictionary" is a dictionary).
    enum class Class : std::uint8_t {
        /// NSDictionary, with text keys only; decoded as a dictionary.
        dictionary,
        /// NSArray; decoded as an array.
        array,
        /// NSString; decoded as a text.
        string,
        /// NSData; decoded as data.
        data,
        /// NSNumber, archived as a plain integer, real or Boolean.
        number,
        /// NSUUID; decoded as its text, upper-case hex groups 8-4-4-4-12.
        uuid,
    };

    /// Bounds that keep a hostile archive from costing more than an honest one: how deep objects may
    /// nest, and how many values and bytes of text and data decoding may build. An object reached
    /// through several references is built once for each, so an archive of a few shared objects could
    /// stand for billions. Decoding may build four times the references and the bytes the archive
    /// lists, at least the floors (room for shared objects) and never more than the maximums.
    static constexpr int maximumDepth = 256;
    static constexpr std::uint64_t valueFloor = 100'000;
    static constexpr std::uint64_t maximumValues = 1'000'000;
    static constexpr std::uint64_t byteFloor = 4ull << 20;
    static constexpr std::uint64_t maximumBytes = 64ull << 20;

    /// The root object ("$top" key "root") of an archive in binary or XML property-list form, built
    /// only from the allowed classes. Nothing when the bytes are no keyed archive, when the root is
    /// the nil object, or when any object reached is of a class not allowed or unknown, refers to an
    /// object that does not exist, is nil where a value is needed, takes part in a cycle, or exceeds
    /// the bounds. Never throws.
    static std::optional<PlistValue> decode(const Bytes& archive, const std::vector<Class>& allowed);
    /// The same, from an archive already parsed as a property list.
    static std::optional<PlistValue> decode(const PlistValue& archive, const std::vector<Class>& allowed);
};

} // namespace platform
