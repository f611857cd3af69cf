#include "platform/plist/Plist.h"

#include "platform/text/Unicode.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::plist {

namespace {

// libplist recurses per level; deeper documents are refused rather than risk the stack.
constexpr int maximumDepth = 512;
// More values than a 4 MiB document can honestly hold.
constexpr std::uint64_t maximumValues = 1'000'000;
// A keyed archive's references are 32 bits wide; libplist's binary writer keeps only the low 32 bits
// of a wider one, which would then point at another object.
constexpr std::int64_t maximumUID = std::numeric_limits<std::uint32_t>::max();

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Owned = std::unique_ptr<void, PlistFree>;

std::optional<PlistValue> convert(plist_t node, int depth)
{
    if (!node || depth > maximumDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return PlistValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING: {
        // Read by pointer and length: libplist's own copy asserts, and so ends the process, on a text
        // that holds a NUL. Such a text is no property-list text.
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        if (!value && length != 0)
            return std::nullopt;
        std::string text(value ? value : "", value ? length : 0);
        if (text.find('\0') != std::string::npos)
            return std::nullopt;
        return PlistValue(std::move(text));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return PlistValue(Date::fromReferenceDate(double(seconds) + double(micros) / 1e6));
    }
    case PLIST_DATA: {
        char* value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        Bytes data(reinterpret_cast<const std::uint8_t*>(value),
                   reinterpret_cast<const std::uint8_t*>(value) + (value ? length : 0));
        std::free(value);
        return PlistValue(std::move(data));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return PlistValue(PlistUID{value});
    }
    case PLIST_ARRAY: {
        PlistArray items;
        const uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
        PlistDictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        if (!iterator)
            return PlistValue(std::move(entries));
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key || !value) {
                std::free(key);
                break;
            }
            auto converted = convert(value, depth + 1);
            if (!converted) {
                std::free(key);
                std::free(iterator);
                return std::nullopt;
            }
            entries.insert_or_assign(std::string(key), std::move(*converted));
            std::free(key);
        }
        std::free(iterator);
        // XML has no UID element: a UID is written as a dictionary holding only "CF$UID", and read back
        // as the UID, as the Mac's reader does, so that a UID written in either form reads back as itself.
        if (entries.size() == 1)
            if (const auto uid = entries.find("CF$UID"); uid != entries.end())
                if (const std::int64_t* index = uid->second.integer(); index && *index >= 0 && *index <= maximumUID)
                    return PlistValue(PlistUID{static_cast<std::uint64_t>(*index)});
        return PlistValue(std::move(entries));
    }
    default:
        return std::nullopt;
    }
}

// A text libplist writes and reads back unchanged: a NUL would cut it short, and text that is not
// UTF-8 becomes a UTF-16 NUL in the binary form, which libplist cannot read.
bool writable(const std::string& text) { return text.find('\0') == std::string::npos && unicode::isValidUTF8(text); }

plist_t build(const PlistValue& value)
{
    struct Builder {
        plist_t operator()(bool v) const { return plist_new_bool(v ? 1 : 0); }
        plist_t operator()(std::int64_t v) const { return plist_new_uint(static_cast<uint64_t>(v)); }
        plist_t operator()(double v) const { return plist_new_real(v); }
        plist_t operator()(const std::string& v) const { return writable(v) ? plist_new_string(v.c_str()) : nullptr; }
        plist_t operator()(Date v) const
        {
            const double since = v.sinceReferenceDate();
            const double whole = std::floor(since);
            if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
                return nullptr;
            return plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>((since - whole) * 1e6));
        }
        plist_t operator()(const Bytes& v) const
        {
            return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
        }
        plist_t operator()(const PlistArray& v) const
        {
            plist_t node = plist_new_array();
            for (const auto& item : v) {
                plist_t child = build(item);
                if (!child) {
                    plist_free(node);
                    return nullptr;
                }
                plist_array_append_item(node, child);
            }
            return node;
        }
        plist_t operator()(const PlistDictionary& v) const
        {
            plist_t node = plist_new_dict();
            for (const auto& [key, item] : v) {
                plist_t child = writable(key) ? build(item) : nullptr;
                if (!child) {
                    plist_free(node);
                    return nullptr;
                }
                plist_dict_set_item(node, key.c_str(), child);
            }
            return node;
        }
        plist_t operator()(PlistUID v) const
        {
            return v.index <= std::uint64_t(maximumUID) ? plist_new_uid(v.index) : nullptr;
        }
    };
    return std::visit(Builder{}, value.storage());
}

std::uint64_t readBigEndian(const std::uint8_t* bytes, unsigned size)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// libplist reads nested containers by recursion, so a hostile document a million levels deep would
// exhaust the stack. These checks walk the nesting without recursion and refuse what is too deep; they
// also refuse a text holding a NUL, on which libplist's readers of keys and texts assert.
bool xmlIsSafeToRead(const char* bytes, std::size_t length)
{
    // XML has no NUL character, and libplist refuses one written as a character reference.
    if (std::memchr(bytes, 0, length))
        return false;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (bytes[i] != '<')
            continue;
        const bool closing = bytes[i + 1] == '/';
        const std::size_t name = i + (closing ? 2 : 1);
        const bool container = (length - name >= 5 && std::memcmp(bytes + name, "array", 5) == 0) ||
                               (length - name >= 4 && std::memcmp(bytes + name, "dict", 4) == 0);
        if (!container)
            continue;
        const char* end = static_cast<const char*>(std::memchr(bytes + name, '>', length - name));
        if (!end)
            return true;
        if (closing)
            --depth;
        else if (*(end - 1) != '/' && ++depth > maximumDepth)
            return false;
    }
    return true;
}

bool binaryIsSafeToRead(const std::uint8_t* bytes, std::size_t length)
{
    if (length < 8 + 32)
        return true; // too short to hold anything deep; libplist refuses it
    const std::uint8_t* trailer = bytes + length - 32;
    const unsigned offsetSize = trailer[6], refSize = trailer[7];
    const std::uint64_t count = readBigEndian(trailer + 8, 8), top = readBigEndian(trailer + 16, 8),
                        table = readBigEndian(trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || refSize == 0 || refSize > 8 || count == 0 || top >= count ||
        table >= length || count > (length - table) / offsetSize)
        return false;
    auto offsetOf = [&](std::uint64_t object) {
        return readBigEndian(bytes + table + object * offsetSize, offsetSize);
    };
    // The references of a container object, or none for a scalar. A text holding a NUL (a byte of
    // an ASCII or UTF-8 text, a unit of a UTF-16 one) is refused here, before libplist reads it: its
    // own readers of keys and texts assert, and so end the process, on such a text.
    auto references = [&](std::uint64_t object, std::uint64_t& first, std::uint64_t& total) {
        total = 0;
        const std::uint64_t at = offsetOf(object);
        if (at >= length)
            return false;
        const unsigned type = bytes[at] >> 4;
        const bool text = type == 0x5 || type == 0x6 || type == 0x7;
        if (!text && type != 0xA && type != 0xC && type != 0xD)
            return true;
        std::uint64_t items = bytes[at] & 0x0F;
        first = at + 1;
        if (items == 0x0F) {
            if (first >= length || (bytes[first] >> 4) != 0x1)
                return false;
            const unsigned size = 1u << (bytes[first] & 0x0F);
            if (size > 8 || first + 1 + size > length)
                return false;
            items = readBigEndian(bytes + first + 1, size);
            first += 1 + size;
        }
        if (text) {
            const unsigned unit = type == 0x6 ? 2 : 1;
            if (items > (length - first) / unit)
                return false;
            for (std::uint64_t i = 0; i < items; ++i)
                if (readBigEndian(bytes + first + i * unit, unit) == 0)
                    return false;
            return true;
        }
        total = type == 0xD ? items * 2 : items;
        if (total > length || first + total * refSize > length)
            return false;
        return true;
    };
    enum : std::uint8_t { unseen, open, done };
    std::vector<std::uint8_t> state(count, unseen);
    std::vector<std::uint16_t> height(count, 0);
    // Objects shared by several parents are read once per parent, so a small document can stand for
    // billions of values; count what reading it would build.
    std::vector<std::uint64_t> weight(count, 1);
    struct Frame {
        std::uint64_t object, first, total, next;
    };
    std::vector<Frame> stack;
    auto enter = [&](std::uint64_t object) {
        Frame frame{object, 0, 0, 0};
        if (!references(object, frame.first, frame.total))
            return false;
        state[object] = open;
        stack.push_back(frame);
        return stack.size() <= static_cast<std::size_t>(maximumDepth);
    };
    if (!enter(top))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.total) {
            state[frame.object] = done;
            const std::uint16_t below = height[frame.object];
            const std::uint64_t built = weight[frame.object];
            stack.pop_back();
            if (!stack.empty()) {
                const auto parent = stack.back().object;
                height[parent] = std::max<std::uint16_t>(height[parent], below + 1);
                if ((weight[parent] += built) > maximumValues)
                    return false;
            }
            continue;
        }
        const std::uint64_t child = readBigEndian(bytes + frame.first + frame.next * refSize, refSize);
        ++frame.next;
        if (child >= count || state[child] == open)
            return false; // out of range, or a cycle
        if (state[child] == done) {
            // Reached before through another parent: its height was measured then.
            if (stack.size() + height[child] > static_cast<std::size_t>(maximumDepth))
                return false;
            height[frame.object] = std::max<std::uint16_t>(height[frame.object], height[child] + 1);
            if ((weight[frame.object] += weight[child]) > maximumValues)
                return false;
            continue;
        }
        if (!enter(child))
            return false;
    }
    return true;
}

// The value in one of libplist's forms: `write` makes the buffer, `release` frees it.
std::optional<Bytes> written(const PlistValue& value, void (*write)(plist_t, char**, uint32_t*), void (*release)(char*))
{
    Owned root(build(value));
    if (!root)
        return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    write(root.get(), &bytes, &length);
    if (!bytes)
        return std::nullopt;
    Bytes result(bytes, bytes + length);
    release(bytes);
    return result;
}

} // namespace

std::optional<PlistValue> parse(const Bytes& data)
{
    if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    // libplist's XML reader expects the document to start at a tag; leading white space is allowed by XML.
    std::size_t start = 0;
    while (start < data.size() &&
           (data[start] == ' ' || data[start] == '\n' || data[start] == '\r' || data[start] == '\t'))
        ++start;
    const char* bytes = reinterpret_cast<const char*>(data.data()) + start;
    const auto length = static_cast<uint32_t>(data.size() - start);
    if (length == 0)
        return std::nullopt;
    plist_t root = nullptr;
    if (length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0) {
        if (!binaryIsSafeToRead(reinterpret_cast<const std::uint8_t*>(bytes), length))
            return std::nullopt;
        plist_from_bin(bytes, length, &root);
    } else if (bytes[0] == '<') {
        if (!xmlIsSafeToRead(bytes, length))
            return std::nullopt;
        plist_from_xml(bytes, length, &root);
    } else {
        return std::nullopt;
    }
    Owned owned(root);
    return convert(root, 0);
}

std::optional<Bytes> xml(const PlistValue& value) { return written(value, plist_to_xml, plist_to_xml_free); }

std::optional<Bytes> binary(const PlistValue& value) { return written(value, plist_to_bin, plist_to_bin_free); }

const std::string* string(const PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.string();
}

const PlistDictionary* dictionary(const PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.dictionary();
}

const PlistArray* array(const PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.array();
}

const bool* boolean(const PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.boolean();
}

const Bytes* data(const PlistDictionary& dictionary, const std::string& key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.data();
}

} // namespace platform::plist
