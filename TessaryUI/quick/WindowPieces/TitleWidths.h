#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <string_view>

namespace tessary::ui::quick {

/// The widths of titles set in one font, each measured once: a row asks again for the same titles at
/// every change of its width.
class TitleWidths {
public:
    explicit TitleWidths(const FontToken& font);

    /// The width of `title` in points.
    double operator()(std::string_view title);

private:
    QFontMetricsF metrics_;
    QHash<QString, double> widths_;
};

} // namespace tessary::ui::quick
