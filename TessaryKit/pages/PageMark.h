#pragma once

// One thing a document tool prints on the pages of a PDF (a header or footer, a page number, a
// watermark, a Bates number, line numbers, a picture), with everything needed to place and draw it.
// Tools keep marks in their settings and presets, so the stored form is fixed and read strictly.

#include "platform/base/Bytes.h"
#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessary {

struct PageMark {
    /// What is printed.
    class Content {
    public:
        /// Printed text; "{page}", "{pages}", "{date}" and "{file}" are filled in for each page.
        struct Text {
            std::string text;
            friend bool operator==(const Text&, const Text&) = default;
        };
        /// The prefix, the running number zero-padded to `digits` places (at most 12), the suffix.
        struct Bates {
            std::string prefix;
            std::int64_t digits = 0;
            std::int64_t start = 0;
            std::string suffix;
            friend bool operator==(const Bates&, const Bates&) = default;
        };
        /// Numbers beside the text lines; only every `every`-th is printed.
        struct LineNumbers {
            std::int64_t every = 0;
            bool restartEachPage = false;
            friend bool operator==(const LineNumbers&, const LineNumbers&) = default;
        };
        /// An image's bytes and the factor applied to its own size.
        struct Picture {
            platform::Bytes image;
            double scale = 1;
            friend bool operator==(const Picture&, const Picture&) = default;
        };
        using Case = std::variant<Text, Bates, LineNumbers, Picture>;

        Content() = default;
        Content(Case value) : case_(std::move(value)) {}
        static Content text(std::string text) { return Content(Text{std::move(text)}); }
        static Content bates(std::string prefix, std::int64_t digits, std::int64_t start, std::string suffix)
        {
            return Content(Bates{std::move(prefix), digits, start, std::move(suffix)});
        }
        static Content lineNumbers(std::int64_t every, bool restartEachPage)
        {
            return Content(LineNumbers{every, restartEachPage});
        }
        static Content picture(platform::Bytes image, double scale)
        {
            return Content(Picture{std::move(image), scale});
        }

        const Case& value() const { return case_; }
        /// The case's name as stored ("text", "bates", "lineNumbers", "picture").
        std::string_view caseName() const;

        friend bool operator==(const Content&, const Content&) = default;

    private:
        Case case_;
    };

    enum class Role : std::uint8_t {
#define PAGE_MARK_ROLE(name, text) name,
#include "TessaryKit/pages/PageMarkRole.def"
#undef PAGE_MARK_ROLE
    };

    enum class Slot : std::uint8_t {
#define PAGE_MARK_SLOT(name, text) name,
#include "TessaryKit/pages/PageMarkSlot.def"
#undef PAGE_MARK_SLOT
    };

    Content content;
    /// What the mark is for; nothing ties it to one content case.
    Role role = Role::header;
    Slot slot = Slot::topLeft;
    /// The size of the mark's text, in points.
    double size = 10;
    /// 0xRRGGBB.
    std::uint32_t color = 0x333333;
    /// From 0 (invisible) to 1 (opaque).
    double opacity = 1;
    /// Rotation in degrees.
    double angle = 0;
    /// True: under the page's own content; false: on top of it.
    bool behind = false;
    /// Kept from the page's edges, in points.
    double margin = 36;
    /// The pages that carry the mark, as page-range text ("1-3, 5"); empty or blank for every page.
    std::string pages;

    PageMark() = default;
    /// A mark in the settled look: 10 points, 0x333333, opaque, upright, on top, 36 points from the edges,
    /// on every page.
    PageMark(Content content, Role role, Slot slot);
    /// A page number: the text (such as "Page {page} of {pages}") as a `pageNumber` mark in the slot.
    static PageMark pageNumber(std::string text, Slot slot);
    /// A watermark: the text large, dark red, faint and at 45 degrees across the middle, behind the page.
    static PageMark watermark(std::string text);

    friend bool operator==(const PageMark&, const PageMark&) = default;
};

/// Every role and every slot, in declaration order.
const std::array<PageMark::Role, 6>& allPageMarkRoles();
const std::array<PageMark::Slot, 7>& allPageMarkSlots();
std::string_view rawValue(PageMark::Role role);
std::string_view rawValue(PageMark::Slot slot);
/// The role or slot with exactly this name; nothing for any other text.
std::optional<PageMark::Role> pageMarkRoleNamed(std::string_view raw);
std::optional<PageMark::Slot> pageMarkSlotNamed(std::string_view raw);

void to_json(platform::JSON& json, PageMark::Role role);
void from_json(const platform::JSON& json, PageMark::Role& role);
void to_json(platform::JSON& json, PageMark::Slot slot);
void from_json(const platform::JSON& json, PageMark::Slot& slot);
/// An object with exactly one of the keys "text", "bates", "lineNumbers", "picture", holding the case's
/// values ("_0" for an unnamed one; a picture's bytes as Base64). Other keys are ignored; none or two of
/// the case keys fail as a type mismatch.
void to_json(platform::JSON& json, const PageMark::Content& content);
void from_json(const platform::JSON& json, PageMark::Content& content);
/// Every field under its name, each one required.
void to_json(platform::JSON& json, const PageMark& mark);
void from_json(const platform::JSON& json, PageMark& mark);

} // namespace tessary
