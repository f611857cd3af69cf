/*
 * Rebuilds a plain property-list value from a keyed archive by following references from the root
 * through the object table. The entry points check the archive's outer shape and turn the allowed
 * classes into a bit mask; a decoder then resolves a reference, finds the object's class, and
 * builds it, which resolves further references in turn. Every step returns nothing on failure and
 * its caller passes that on, so a partial result never comes out. Work is counted in the decoder
 * across the whole run, which is why each decode makes a new one.
 */
#include "platform/plist/KeyedArchive.h"

#include "platform/base/UUID.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using Class = KeyedArchive::Class;

struct ClassName {
    std::string_view name;
    Class kind;
};

// The class names an archive may give, by their "$classname". Numbers have no entry: the archiver
// writes them as plain property-list numbers, never as objects.
constexpr ClassName knownClasses[] = {
    {"NSDictionary", Class::dictionary},
    {"NSMutableDictionary", Class::dictionary},
    {"NSArray", Class::array},
    {"NSMutableArray", Class::array},
    {"NSString", Class::string},
    {"NSMutableString", Class::string},
    {"NSData", Class::data},
    {"NSMutableData", Class::data},
    {"NSUUID", Class::uuid},
};

// One bit per class, by its place in the enum: dictionary is 1, array 2, string 4, so allowing
// dictionary and string gives the mask 5.
unsigned bit(Class kind) { return 1u << static_cast<unsigned>(kind); }

/// A reference: a UID, or its XML spelling, a dictionary holding only "CF$UID".
std::optional<std::uint64_t> reference(const PlistValue& value)
{
    if (const auto* uid = value.uid())
        return uid->index;
    const auto* dictionary = value.dictionary();
    if (!dictionary || dictionary->size() != 1)
        return std::nullopt;
    // `plist::parse` already turns this spelling into a UID when the index fits 32 bits; this also
    // covers a value that reaches `decode` without being parsed there.
    const auto found = dictionary->find("CF$UID");
    if (found == dictionary->end() || !found->second.integer() || *found->second.integer() < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(*found->second.integer());
}

// An archive shaped as a tree builds each object once per reference to it; this much more is allowed.
constexpr std::uint64_t sharingAllowance = 4;

// Holds the object table by reference, so the archive must outlive it. The counts of values and
// bytes only grow, so shared objects are charged again each time they are reached.
class Decoder {
public:
    Decoder(const PlistArray& objects, unsigned allowed)
        : objects_(objects), allowed_(allowed), open_(objects.size(), false)
    {
        // The count starts at 1 for the reference that "$top" makes to the root.
        std::uint64_t references = 1, bytes = 0;
        for (const auto& object : objects) {
            if (const auto* text = object.string())
                bytes += text->size();
            else if (const auto* data = object.data())
                bytes += data->size();
            const auto* fields = object.dictionary();
            if (!fields)
                continue;
            for (const char* key : {"NS.objects", "NS.keys"})
                if (const auto* list = plist::array(*fields, key))
                    references += list->size();
            if (const auto* text = plist::string(*fields, "NS.string"))
                bytes += text->size();
            if (const auto* data = plist::data(*fields, "NS.data"))
                bytes += data->size();
        }
        // With 7 references the product is 28, raised to the floor of 100,000; with 300,000 it is
        // 1,200,000, cut to the maximum of 1,000,000.
        valueBudget_ = std::clamp(references * sharingAllowance, KeyedArchive::valueFloor, KeyedArchive::maximumValues);
        byteBudget_ = std::clamp(bytes * sharingAllowance, KeyedArchive::byteFloor, KeyedArchive::maximumBytes);
    }

    std::optional<PlistValue> object(const PlistValue& referenceValue, int depth)
    {
        // The order matters: the index is checked against the table before it is used in `open_`,
        // and a value is counted only once the earlier tests pass. The root has depth 0, so a
        // dictionary holding one text under one key spends three values: itself, the key and the
        // text.
        const auto index = reference(referenceValue);
        if (!index || *index >= objects_.size() || open_[*index] || depth > KeyedArchive::maximumDepth ||
            ++values_ > valueBudget_)
            return std::nullopt;
        const PlistValue& value = objects_[*index];
        if (const auto* text = value.string()) {
            // "$null" is the nil object, which no container and no root may hold.
            if (*text == "$null" || !allows(Class::string) || !spend(text->size()))
                return std::nullopt;
            return value;
        }
        // Numbers are charged as values only, since they add no text or data bytes.
        if (value.integer() || value.real() || value.boolean())
            return allows(Class::number) ? std::optional<PlistValue>(value) : std::nullopt;
        if (const auto* bytes = value.data())
            return allows(Class::data) && spend(bytes->size()) ? std::optional<PlistValue>(value) : std::nullopt;
        const auto* fields = value.dictionary();
        if (!fields)
            return std::nullopt;
        const auto kind = classOf(*fields);
        if (!kind || !allows(*kind))
            return std::nullopt;
        // The mark stands only while the object's own contents are built. Meeting it again inside
        // them is a cycle, but a sibling may refer to it later, and it is then built a second
        // time. Scalars return earlier because they hold no references.
        open_[*index] = true;
        auto built = build(*kind, *fields, depth);
        open_[*index] = false;
        return built;
    }

private:
    bool allows(Class kind) const { return (allowed_ & bit(kind)) != 0; }

    // Adds first and compares after, so a total exactly equal to the budget still passes.
    bool spend(std::size_t bytes)
    {
        bytes_ += bytes;
        return bytes_ <= byteBudget_;
    }

    // Follows "$class" to its description in the same table and looks up the "$classname" found
    // there. The description is read directly, not through `object`, so it costs none of the
    // budget and needs no allowed class.
    std::optional<Class> classOf(const PlistDictionary& fields) const
    {
        const auto found = fields.find("$class");
        if (found == fields.end())
            return std::nullopt;
        const auto index = reference(found->second);
        if (!index || *index >= objects_.size())
            return std::nullopt;
        const auto* description = objects_[*index].dictionary();
        const auto* name = description ? plist::string(*description, "$classname") : nullptr;
        if (!name)
            return std::nullopt;
        const auto known = std::find_if(std::begin(knownClasses), std::end(knownClasses),
                                        [&](const ClassName& each) { return each.name == *name; });
        return known == std::end(knownClasses) ? std::nullopt : std::optional<Class>(known->kind);
    }

    std::optional<PlistValue> build(Class kind, const PlistDictionary& fields, int depth)
    {
        switch (kind) {
        case Class::dictionary: {
            const auto* keys = plist::array(fields, "NS.keys");
            const auto* values = plist::array(fields, "NS.objects");
            // Keys and values are parallel lists matched by position, so unequal lengths leave
            // nothing to pair.
            if (!keys || !values || keys->size() != values->size())
                return std::nullopt;
            PlistDictionary entries;
            for (std::size_t i = 0; i < keys->size(); ++i) {
                // Keys are decoded like any other object, so their class must be allowed too. The
                // test is on the decoded value: a UUID key passes where `Class::uuid` is allowed,
                // because it decodes to text.
                auto key = object((*keys)[i], depth + 1);
                if (!key || !key->string())
                    return std::nullopt;
                auto item = object((*values)[i], depth + 1);
                if (!item)
                    return std::nullopt;
                // When two keys decode to the same text, the later value replaces the earlier one.
                entries.insert_or_assign(*key->string(), std::move(*item));
            }
            return PlistValue(std::move(entries));
        }
        case Class::array: {
            const auto* references = plist::array(fields, "NS.objects");
            if (!references)
                return std::nullopt;
            PlistArray items;
            items.reserve(references->size());
            for (const auto& each : *references) {
                // One item that cannot be built fails the whole array; skipping it would shift the
                // positions of those after it.
                auto item = object(each, depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue(std::move(items));
        }
        // The form with a class and an "NS.string" field; a text stored directly in the table is
        // handled in `object`. Both are charged to the same byte budget.
        case Class::string: {
            const auto* text = plist::string(fields, "NS.string");
            if (!text || !spend(text->size()))
                return std::nullopt;
            return PlistValue(*text);
        }
        case Class::data: {
            const auto* bytes = plist::data(fields, "NS.data");
            if (!bytes || !spend(bytes->size()))
                return std::nullopt;
            return PlistValue(*bytes);
        }
        case Class::uuid: {
            const auto* bytes = plist::data(fields, "NS.uuidbytes");
            // The length is checked before the copy, which writes as many bytes as the archive
            // supplies into the fixed storage of `id`.
            if (!bytes || bytes->size() != 16)
                return std::nullopt;
            UUID id;
            std::copy(bytes->begin(), bytes->end(), id.bytes.begin());
            return PlistValue(id.string());
        }
        // No known class name maps to a number, so `classOf` never leads here; the case keeps the
        // switch complete.
        case Class::number:
            break;
        }
        return std::nullopt;
    }

    const PlistArray& objects_;
    unsigned allowed_;
    // The objects being built right now: reaching one of them again is a cycle.
    std::vector<bool> open_;
    // The budgets are set once in the constructor; the counts below are compared with them as
    // objects are built.
    std::uint64_t valueBudget_ = 0, byteBudget_ = 0;
    std::uint64_t values_ = 0, bytes_ = 0;
};

} // namespace

std::optional<PlistValue> KeyedArchive::decode(const Bytes& archive, const std::vector<Class>& allowed)
{
    const auto parsed = plist::parse(archive);
    if (!parsed)
        return std::nullopt;
    return decode(*parsed, allowed);
}

std::optional<PlistValue> KeyedArchive::decode(const PlistValue& archive, const std::vector<Class>& allowed)
{
    const auto* top = archive.dictionary();
    if (!top)
        return std::nullopt;
    const auto* archiver = plist::string(*top, "$archiver");
    const auto* objects = plist::array(*top, "$objects");
    const auto* roots = plist::dictionary(*top, "$top");
    if (!archiver || *archiver != "NSKeyedArchiver" || !objects || !roots)
        return std::nullopt;
    const auto root = roots->find("root");
    if (root == roots->end())
        return std::nullopt;
    // Repeated classes set the same bit again, and an empty list leaves the mask at 0, which
    // refuses every object.
    unsigned mask = 0;
    for (Class each : allowed)
        mask |= bit(each);
    // The decoder lives only for this expression, while `archive` still holds the table it refers
    // to; the result owns its own values.
    return Decoder(*objects, mask).object(root->second, 0);
}

} // namespace platform
