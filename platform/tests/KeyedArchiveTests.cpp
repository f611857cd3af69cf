/*
 * Checks that `KeyedArchive::decode` turns an archive's table of numbered objects back into plain
 * values, and gives nothing for archives that are broken, too large or of a class not allowed.
 * Valid archives come from the test support writer; the others are built by hand as object tables
 * through `archiveOf`, `classNamed` and `arrayOf`. In those tables a `PlistUID` is an index, so
 * inserting or moving an object means renumbering the references to it.
 */
#include "platform/plist/KeyedArchive.h"

#include "testsupport/KeyedArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>

using platform::Bytes;
using platform::KeyedArchive;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistUID;
using platform::PlistValue;
namespace plist = platform::plist;

namespace {

using Class = KeyedArchive::Class;

// The full list of classes, so that a refusal in a test using it has another cause than a class
// left out.
const std::vector<Class> everything{Class::dictionary, Class::array,  Class::string,
                                    Class::data,       Class::number, Class::uuid};

// Holds dictionaries, arrays, texts, bytes and numbers, so that leaving out the class of one of
// them makes decoding fail. It has no UUID. One text occurs twice, under "name" and "same".
PlistValue sample()
{
    return PlistDictionary{
        {"items", PlistArray{PlistDictionary{{"Bookmark", Bytes{1, 2, 3}}, {"visibility", 0}},
                             PlistDictionary{{"Bookmark", Bytes{4}}, {"name", "Caf\u00E9"}, {"ratio", 0.5}}}},
        {"properties", PlistDictionary{{"enabled", true}, {"same", "Caf\u00E9"}}},
    };
}

/// An archive whose objects a test writes by hand after the "$null" at 0; the root is object 1 unless
/// said otherwise.
PlistValue archiveOf(PlistArray objects, std::uint64_t root = 1)
{
    // This shifts the given objects by one: the first in the caller's list becomes object 1, the
    // second object 2.
    objects.insert(objects.begin(), PlistValue("$null"));
    return testsupport::archiveWithObjects(std::move(objects), PlistUID{root});
}

PlistValue classNamed(const std::string& name) { return testsupport::archivedClass(name); }

// Both the references and `classIndex` are indexes into the finished table, with "$null" counted
// as 0.
PlistValue arrayOf(PlistArray references, std::uint64_t classIndex)
{
    return PlistDictionary{{"NS.objects", references}, {"$class", PlistUID{classIndex}}};
}

} // namespace

TEST(KeyedArchive, DecodesWhatTheArchiverWrote)
{
    // Here the archive goes in as bytes, so the property list is parsed before its objects are
    // resolved; many tests below pass a `PlistValue` and skip that step.
    const Bytes binary = testsupport::keyedArchiveBytes(sample());
    EXPECT_EQ(KeyedArchive::decode(binary, everything), sample());
    // The XML form spells each reference as a dictionary holding "CF$UID".
    const auto xml = plist::xml(PlistValue(testsupport::keyedArchive(sample())));
    // Stops the test here on failure, since the next line dereferences the result.
    ASSERT_TRUE(xml);
    EXPECT_EQ(KeyedArchive::decode(*xml, everything), sample());
}

TEST(KeyedArchive, DecodesMutableClassesAndObjectForms)
{
    // Object 1 is the root and 2 its class. Objects 3 to 5 are the keys, and 6, 8 and 10 their
    // values, each followed by its own class. Key 4, "data", thus pairs with object 8, whose class
    // is object 9.
    const PlistValue archive = archiveOf({
        PlistDictionary{{"NS.keys", PlistArray{PlistUID{3}, PlistUID{4}, PlistUID{5}}},
                        {"NS.objects", PlistArray{PlistUID{6}, PlistUID{8}, PlistUID{10}}},
                        {"$class", PlistUID{2}}},
        classNamed("NSMutableDictionary"),
        "text",
        "data",
        "id",
        PlistDictionary{{"NS.string", "mutable text"}, {"$class", PlistUID{7}}},
        classNamed("NSMutableString"),
        PlistDictionary{{"NS.data", Bytes{9, 9}}, {"$class", PlistUID{9}}},
        classNamed("NSMutableData"),
        PlistDictionary{{"NS.uuidbytes", Bytes{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x01, 0x23, 0x45, 0x67,
                                               0x89, 0xab, 0xcd, 0xef}},
                        {"$class", PlistUID{11}}},
        classNamed("NSUUID"),
    });
    // The wrapped texts and bytes come out as plain values, and the sixteen UUID bytes as
    // upper-case text in groups of 8, 4, 4, 4 and 12 digits.
    EXPECT_EQ(KeyedArchive::decode(archive, everything),
              PlistValue(PlistDictionary{
                  {"text", "mutable text"}, {"data", Bytes{9, 9}}, {"id", "12345678-9ABC-DEF0-0123-456789ABCDEF"}}));
}

TEST(KeyedArchive, BuildsOnlyTheAllowedClasses)
{
    const Bytes archive = testsupport::keyedArchiveBytes(sample());
    EXPECT_TRUE(KeyedArchive::decode(archive, everything));
    // `Class::uuid` is not tried, because the sample holds no UUID and would decode without it.
    for (Class missing : {Class::dictionary, Class::array, Class::string, Class::data, Class::number}) {
        std::vector<Class> allowed = everything;
        std::erase(allowed, missing);
        EXPECT_FALSE(KeyedArchive::decode(archive, allowed)) << "without class " << static_cast<int>(missing);
    }
    // A class the reader does not know is refused whatever is allowed, even when its chain of
    // superclasses claims an allowed one.
    for (const char* name : {"NSDate", "NSSet", "NSURL", "NSNumber", "Evil"}) {
        // The object has the form of an empty array and its class lists "NSArray" as a superclass,
        // so a decoder that went by "$classes" would accept it.
        PlistValue archiveOfUnknown = archiveOf({
            PlistDictionary{{"NS.objects", PlistArray{}}, {"$class", PlistUID{2}}},
            PlistDictionary{{"$classname", name}, {"$classes", PlistArray{PlistValue(name), "NSArray", "NSObject"}}},
        });
        EXPECT_FALSE(KeyedArchive::decode(archiveOfUnknown, everything)) << name;
    }
}

TEST(KeyedArchive, RefusesBrokenArchives)
{
    // Hand-written tables again count from "$null" at 0. In the longer cycle object 1 holds 3 and
    // object 3 holds 1, both using the class at 2. In the case of a key that is no text, object 3
    // is the number 7 and serves as both key and value, so the counts match and only the key's
    // type is wrong.
    const std::pair<const char*, PlistValue> cases[] = {
        {"the root is nil", archiveOf({})},
        {"a cycle", archiveOf({arrayOf({PlistUID{1}}, 2), classNamed("NSArray")})},
        {"a longer cycle", archiveOf({arrayOf({PlistUID{3}}, 2), classNamed("NSArray"), arrayOf({PlistUID{1}}, 2)})},
        {"a reference out of range", archiveOf({arrayOf({PlistUID{99}}, 2), classNamed("NSArray")})},
        {"a class out of range", archiveOf({arrayOf({}, 99)})},
        {"a class that is no class", archiveOf({arrayOf({}, 2), "NSArray"})},
        {"an object without class", archiveOf({PlistDictionary{{"NS.objects", PlistArray{}}}})},
        {"nil inside an array", archiveOf({arrayOf({PlistUID{0}}, 2), classNamed("NSArray")})},
        {"a date", archiveOf({platform::Date::fromReferenceDate(1)})},
        {"a plain array as an object", archiveOf({PlistArray{}})},
        {"keys and objects of different counts",
         archiveOf({PlistDictionary{
                        {"NS.keys", PlistArray{PlistUID{3}}}, {"NS.objects", PlistArray{}}, {"$class", PlistUID{2}}},
                    classNamed("NSDictionary"), "key"})},
        {"a key that is no text", archiveOf({PlistDictionary{{"NS.keys", PlistArray{PlistUID{3}}},
                                                             {"NS.objects", PlistArray{PlistUID{3}}},
                                                             {"$class", PlistUID{2}}},
                                             classNamed("NSDictionary"), 7})},
        {"a UUID of the wrong length",
         archiveOf({PlistDictionary{{"NS.uuidbytes", Bytes{1, 2}}, {"$class", PlistUID{2}}}, classNamed("NSUUID")})},
        {"another archiver", PlistDictionary{{"$archiver", "NSArchiver"},
                                             {"$top", PlistDictionary{{"root", PlistUID{1}}}},
                                             {"$objects", PlistArray{"$null", "text"}}}},
        {"no top", PlistDictionary{{"$archiver", "NSKeyedArchiver"}, {"$objects", PlistArray{"$null", "text"}}}},
        {"not a dictionary", PlistArray{}},
    };
    for (const auto& [what, archive] : cases)
        EXPECT_FALSE(KeyedArchive::decode(archive, everything)) << what;
    EXPECT_FALSE(KeyedArchive::decode(Bytes{}, everything));
    // The signature alone is right here; what follows is no property list.
    EXPECT_FALSE(KeyedArchive::decode(platform::bytesOf("bplist00 and nothing else"), everything));
}

TEST(KeyedArchive, BoundsDepthAndSharedObjects)
{
    // A chain of arrays, each holding the next.
    auto chain = [](int length) {
        // The class becomes object 1, so array `i` of the loop is object `i + 2`, the next one is
        // `i + 3`, and the root is object 2.
        PlistArray objects{classNamed("NSArray")};
        for (int i = 0; i < length; ++i) {
            PlistArray inner;
            if (i + 1 < length)
                inner.push_back(PlistUID{static_cast<std::uint64_t>(i + 3)});
            // The last array stays empty, which ends the chain without a reference out of range.
            objects.push_back(arrayOf(inner, 1));
        }
        return archiveOf(objects, 2);
    };
    // A chain of exactly `maximumDepth` arrays must still decode; one of two more must not.
    EXPECT_TRUE(KeyedArchive::decode(chain(KeyedArchive::maximumDepth), everything));
    EXPECT_FALSE(KeyedArchive::decode(chain(KeyedArchive::maximumDepth + 2), everything));

    // Each array holds the next one twice: 2^60 values from 61 objects.
    auto doubling = [](int levels, PlistValue leaf) {
        PlistArray objects{classNamed("NSArray")};
        for (int i = 0; i < levels; ++i) {
            // For the last array this index is `levels + 2`, which is where the leaf lands.
            const auto next = PlistUID{static_cast<std::uint64_t>(i + 3)};
            objects.push_back(arrayOf({next, next}, 1));
        }
        objects.push_back(std::move(leaf));
        return archiveOf(objects, 2);
    };
    // Ten levels reach the leaf 2^10 = 1024 times and are accepted, so sharing an object is not
    // mistaken for a cycle. In the last case 2^17 = 131072 visits to a text of 1000 characters
    // would copy some 131 million characters.
    EXPECT_TRUE(KeyedArchive::decode(doubling(10, "leaf"), everything));
    EXPECT_FALSE(KeyedArchive::decode(doubling(60, "leaf"), everything));
    // Few values, but one long text reached 2^17 times.
    EXPECT_FALSE(KeyedArchive::decode(doubling(17, std::string(1000, 'x')), everything));
}
