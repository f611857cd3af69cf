#include "TessaryUI/Glass/SectionLabel.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tessary::ui {

std::string SectionLabelSpec::caption(std::string_view text)
{
    icu::UnicodeString upper =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale, not the user's: a Turkish locale would dot the capital I.
    upper.toUpper(icu::Locale::getRoot());
    std::string caption;
    upper.toUTF8String(caption);
    return caption;
}

SectionLabelSpec sectionLabelSpec()
{
    SectionLabelSpec label;
    label.color = Ink::tertiary();
    return label;
}

} // namespace tessary::ui
