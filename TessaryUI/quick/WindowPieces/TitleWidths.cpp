/*
 * Measures titles in one font and remembers each width under the title's text; entries are not
 * removed, so the cache grows with the number of distinct titles.
 */
#include "TessaryUI/quick/WindowPieces/TitleWidths.h"

#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

TitleWidths::TitleWidths(const FontToken& font) : metrics_(toQFont(font)) {}

double TitleWidths::operator()(std::string_view title)
{
    const QString text = QString::fromUtf8(title.data(), qsizetype(title.size()));
    const auto known = widths_.constFind(text);
    if (known != widths_.constEnd())
        return *known;
    const double width = metrics_.horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

} // namespace tessary::ui::quick
