/*
 * Converts page marks to and from their stored JSON and builds the two ready-made kinds, page
 * numbers and watermarks. A mark's content is a variant, stored as an object whose single case key
 * names the alternative and holds its values. Writing picks a payload overload by the
 * alternative's type; reading finds the key's position in the name table and decodes by that
 * index. The variant, the name table and the decoding switch therefore have to keep the same
 * order. Roles and slots are stored by name, through tables expanded from the lists that declare
 * their enums.
 */
#include "TessaryKit/pages/PageMark.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace tessary {

using platform::DecodingError;
using platform::JSON;
namespace json = platform::json;

namespace {

// clang-format off
constexpr auto roleNames = platform::caseNames<PageMark::Role>("Role", {
#define PAGE_MARK_ROLE(name, text) text,
#include "TessaryKit/pages/PageMarkRole.def"
#undef PAGE_MARK_ROLE
});
// clang-format on

// clang-format off
constexpr auto slotNames = platform::caseNames<PageMark::Slot>("Slot", {
#define PAGE_MARK_SLOT(name, text) text,
#include "TessaryKit/pages/PageMarkSlot.def"
#undef PAGE_MARK_SLOT
});
// clang-format on

// Indexed like the alternatives of PageMark::Content::Case.
constexpr std::array<std::string_view, 4> contentNames{"text", "bates", "lineNumbers", "picture"};

// One overload for each content alternative; the keys written here are the ones decodeContent
// reads, so the two must change together.
JSON payload(const PageMark::Content::Text& text)
{
    JSON value = JSON::object();
    json::put(value, "_0", text.text);
    return value;
}

JSON payload(const PageMark::Content::Bates& bates)
{
    JSON value = JSON::object();
    json::put(value, "prefix", bates.prefix);
    json::put(value, "digits", bates.digits);
    json::put(value, "start", bates.start);
    json::put(value, "suffix", bates.suffix);
    return value;
}

JSON payload(const PageMark::Content::LineNumbers& lines)
{
    JSON value = JSON::object();
    json::put(value, "every", lines.every);
    json::put(value, "restartEachPage", lines.restartEachPage);
    return value;
}

JSON payload(const PageMark::Content::Picture& picture)
{
    JSON value = JSON::object();
    json::put(value, "_0", picture.image);
    json::put(value, "scale", picture.scale);
    return value;
}

// Builds the alternative at this index of the name table from the object under its key. Numbers
// are passed on as stored: digits beyond 12 or an `every` of 0 are brought into range only when
// PageMarks uses them.
PageMark::Content decodeContent(std::size_t index, const JSON& value)
{
    using Content = PageMark::Content;
    switch (index) {
    case 0:
        return Content::text(json::field<std::string>(value, "_0"));
    case 1:
        return Content::bates(json::field<std::string>(value, "prefix"), json::field<std::int64_t>(value, "digits"),
                              json::field<std::int64_t>(value, "start"), json::field<std::string>(value, "suffix"));
    case 2:
        return Content::lineNumbers(json::field<std::int64_t>(value, "every"),
                                    json::field<bool>(value, "restartEachPage"));
    // Stands for index 3, the picture: the caller passes only positions found in the four-entry
    // name table.
    default:
        return Content::picture(json::field<platform::Bytes>(value, "_0"), json::field<double>(value, "scale"));
    }
}

} // namespace

// The variant's index picks the name, so reordering the alternatives without the table would store
// content under the wrong key.
std::string_view PageMark::Content::caseName() const { return contentNames[case_.index()]; }

// Sets only what differs from mark to mark; the other fields take their defaults from the class,
// so changing a default there changes new marks too.
PageMark::PageMark(Content what, Role purpose, Slot where) : content(std::move(what)), role(purpose), slot(where) {}

PageMark PageMark::pageNumber(std::string text, Slot slot)
{
    return PageMark(Content::text(std::move(text)), Role::pageNumber, slot);
}

PageMark PageMark::watermark(std::string text)
{
    // Starts from the default look and overrides five fields; the margin stays 36 and the page
    // text stays empty, which means every page.
    PageMark mark(Content::text(std::move(text)), Role::watermark, Slot::middle);
    mark.size = 72;
    mark.color = 0x8A1C1C;
    mark.opacity = 0.18;
    mark.angle = 45;
    mark.behind = true;
    return mark;
}

const std::array<PageMark::Role, 6>& allPageMarkRoles()
{
    static constexpr auto all = roleNames.all();
    return all;
}

const std::array<PageMark::Slot, 7>& allPageMarkSlots()
{
    static constexpr auto all = slotNames.all();
    return all;
}

PLATFORM_CASE_CODEC(PageMark::Role, roleNames, pageMarkRoleNamed)
PLATFORM_CASE_CODEC(PageMark::Slot, slotNames, pageMarkSlotNamed)

void to_json(JSON& value, const PageMark::Content& content)
{
    value = JSON::object();
    // The visit resolves the payload overload at compile time, so a new alternative without one
    // doesn't build.
    value[std::string(content.caseName())] =
        std::visit([](const auto& current) { return payload(current); }, content.value());
}

void from_json(const JSON& value, PageMark::Content& content)
{
    const JSON& object = json::object(value);
    // One past the last index, meaning no key found yet; the count check below throws before it
    // could be used as an index.
    std::size_t found = contentNames.size();
    int count = 0;
    // Goes through all the names instead of stopping at the first hit, so that an object with two
    // case keys is noticed and refused.
    for (std::size_t i = 0; i < contentNames.size(); ++i) {
        if (object.contains(contentNames[i])) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    const std::string key(contentNames[found]);
    try {
        // The assignment happens only once decoding has succeeded, so a failure in the payload
        // leaves the content as it was.
        content = decodeContent(found, json::object(object.at(key)));
    } catch (const DecodingError& error) {
        // Keeps the kind of the error and puts the case key in front of its message, so a fault
        // inside a Bates payload reads "bates: " and then the cause.
        throw DecodingError(error.kind(), key + ": " + error.what());
    }
}

void to_json(JSON& value, const PageMark& mark)
{
    value = JSON::object();
    json::put(value, "content", mark.content);
    json::put(value, "role", mark.role);
    json::put(value, "slot", mark.slot);
    json::put(value, "size", mark.size);
    json::put(value, "color", mark.color);
    json::put(value, "opacity", mark.opacity);
    json::put(value, "angle", mark.angle);
    json::put(value, "behind", mark.behind);
    json::put(value, "margin", mark.margin);
    json::put(value, "pages", mark.pages);
}

void from_json(const JSON& value, PageMark& mark)
{
    // Decoding fills the mark field by field, without the constructor's defaults. The page text
    // must be present even when it is empty.
    mark.content = json::field<PageMark::Content>(value, "content");
    mark.role = json::field<PageMark::Role>(value, "role");
    mark.slot = json::field<PageMark::Slot>(value, "slot");
    mark.size = json::field<double>(value, "size");
    mark.color = json::field<std::uint32_t>(value, "color");
    mark.opacity = json::field<double>(value, "opacity");
    mark.angle = json::field<double>(value, "angle");
    mark.behind = json::field<bool>(value, "behind");
    mark.margin = json::field<double>(value, "margin");
    mark.pages = json::field<std::string>(value, "pages");
}

} // namespace tessary
