/*
 * Flattens a nested property-list value into a keyed archive's object table, in which containers
 * refer to their contents by index. `add` walks the value recursively and gives the reference of
 * its entry; `archive` then wraps the finished table with the root's reference. Two maps remember
 * the texts and class descriptions already stored, so that each is entered once.
 */
#include "testsupport/KeyedArchiveWriter.h"

#include <map>
#include <string>
#include <utility>

namespace testsupport {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistUID;
using platform::PlistValue;

namespace {

class Archiver {
public:
    // Takes index 0, so the first real value gets index 1.
    Archiver() { objects_.push_back(PlistValue("$null")); }

    PlistUID add(const PlistValue& value)
    {
        if (const auto* text = value.string()) {
            if (const auto found = texts_.find(*text); found != texts_.end())
                return found->second;
            const PlistUID uid = store(value);
            texts_.emplace(*text, uid);
            return uid;
        }
        if (const auto* items = value.array()) {
            // An empty entry holds the container's place, so its index comes before those of its
            // contents. An array of "a" and "a" becomes entry 1, the text entry 2 and the class
            // entry 3, with references 2 and 2.
            const PlistUID uid = store(PlistValue());
            PlistArray references;
            for (const auto& item : *items)
                references.push_back(add(item));
            // The right side is evaluated before the left, so `classNamed` may add to the table
            // before the entry is looked up.
            objects_[uid.index] = PlistDictionary{{"NS.objects", references}, {"$class", classNamed("NSArray")}};
            return uid;
        }
        if (const auto* entries = value.dictionary()) {
            const PlistUID uid = store(PlistValue());
            // The two lists run in parallel: the key at a position belongs to the value at the
            // same position.
            PlistArray keys, values;
            for (const auto& [key, item] : *entries) {
                keys.push_back(add(PlistValue(key)));
                values.push_back(add(item));
            }
            objects_[uid.index] =
                PlistDictionary{{"NS.keys", keys}, {"NS.objects", values}, {"$class", classNamed("NSDictionary")}};
            return uid;
        }
        // Numbers, data and other plain values get a new entry each time, even when equal.
        return store(value);
    }

    PlistDictionary archive(PlistUID root) const { return archiveWithObjects(objects_, root); }

private:
    PlistUID store(PlistValue value)
    {
        objects_.push_back(std::move(value));
        return PlistUID{objects_.size() - 1};
    }

    // Classes have a map of their own, so a text "NSArray" in the value is not mistaken for the
    // class's entry.
    PlistUID classNamed(const std::string& name)
    {
        if (const auto found = classes_.find(name); found != classes_.end())
            return found->second;
        const PlistUID uid = store(archivedClass(name));
        classes_.emplace(name, uid);
        return uid;
    }

    PlistArray objects_;
    std::map<std::string, PlistUID> texts_;
    std::map<std::string, PlistUID> classes_;
};

} // namespace

PlistDictionary archiveWithObjects(PlistArray objects, PlistUID root)
{
    return PlistDictionary{{"$archiver", "NSKeyedArchiver"},
                           {"$version", 100000},
                           {"$top", PlistDictionary{{"root", root}}},
                           {"$objects", std::move(objects)}};
}

PlistDictionary archivedClass(const std::string& name)
{
    return PlistDictionary{{"$classname", name}, {"$classes", PlistArray{PlistValue(name), "NSObject"}}};
}

PlistDictionary keyedArchive(const PlistValue& root)
{
    Archiver archiver;
    // Must come before `archive`, which copies the table as it stands.
    const PlistUID top = archiver.add(root);
    return archiver.archive(top);
}

platform::Bytes keyedArchiveBytes(const PlistValue& root)
{
    // An archive that cannot be encoded gives empty bytes instead of an error.
    return platform::plist::binary(PlistValue(keyedArchive(root))).value_or(platform::Bytes{});
}

} // namespace testsupport
