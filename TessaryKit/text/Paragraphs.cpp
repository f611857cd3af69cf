#include "TessaryKit/text/Paragraphs.h"

#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tessary {

namespace {

namespace unicode = platform::unicode;

// Horizontal white space only: a line break inside a line's text is the page's, not the layout's.
std::string_view trimmed(const std::string& text) { return unicode::trimmedPart(text, unicode::isBlank); }

// A lowercase start is what tells a hyphenated word ("exam-" "ple") from a hyphen before a new word.
bool startsLowercase(std::string_view text)
{
    // Only the first character is wanted; a long line is not split into characters for it.
    const auto characters = unicode::characters(text.substr(0, std::min<std::size_t>(text.size(), 64)));
    if (characters.empty())
        return false;
    const std::string& first = characters.front();
    const std::u32string points = unicode::codePoints(first);
    if (points.size() == 1 && unicode::isLowercase(points[0]))
        return true;
    return unicode::lowercased(first) == first && unicode::uppercased(first) != first;
}

} // namespace

void to_json(platform::JSON& json, const ParagraphSettings& settings)
{
    json = platform::JSON::object();
    platform::json::put(json, "gap", settings.gap);
    platform::json::put(json, "joinHyphens", settings.joinHyphens);
    platform::json::put(json, "keepLines", settings.keepLines);
}

void from_json(const platform::JSON& json, ParagraphSettings& settings)
{
    settings.gap = platform::json::field<double>(json, "gap");
    settings.joinHyphens = platform::json::field<bool>(json, "joinHyphens");
    settings.keepLines = platform::json::field<bool>(json, "keepLines");
}

namespace Paragraphs {

std::vector<Paragraph> join(const std::vector<TextLine>& lines, const ParagraphSettings& settings)
{
    std::vector<double> sizes;
    for (const auto& line : lines)
        if (!trimmed(line.text).empty())
            sizes.push_back(line.size);
    if (sizes.empty())
        return {};
    // The body size is the median, the upper of the two middle values for an even count.
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    // Sizes that are not numbers sort last, so that the order stays a strict one.
    std::nth_element(sizes.begin(), middle, sizes.end(),
                     [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); });
    const double threshold = *middle * 1.3;

    std::vector<Paragraph> paragraphs;
    Paragraph current;
    const TextLine* last = nullptr;
    auto emit = [&] {
        current.heading = current.size >= threshold;
        paragraphs.push_back(std::move(current));
    };
    for (const auto& line : lines) {
        const std::string_view text = trimmed(line.text);
        if (text.empty())
            continue;
        bool continues = false;
        if (last && !settings.keepLines) {
            const double height = std::max(last->top - last->bottom, 1.0);
            const double spacing = last->bottom - line.top;
            const double indent = line.left - last->left;
            continues = spacing <= (settings.gap - 1) * height + 0.5 &&
                        std::abs(current.size - line.size) < std::max(current.size * 0.15, 1.0) &&
                        !(indent > 1.2 * height);
        }
        if (continues) {
            if (settings.joinHyphens && current.text.ends_with('-') && startsLowercase(text))
                current.text.pop_back();
            else
                current.text += ' ';
            current.text += text;
        } else {
            if (last)
                emit();
            current = Paragraph{std::string(text), line.size, false};
        }
        last = &line;
    }
    emit();
    return paragraphs;
}

} // namespace Paragraphs

} // namespace tessary
