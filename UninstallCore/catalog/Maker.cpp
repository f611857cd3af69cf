#include "UninstallCore/catalog/Maker.h"

#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

#include <string>

namespace uninstall::Maker {

namespace {

// `what` must not be empty: it would be found at `from` again and again and the loop would not
// end. The search goes on behind each match in the original text, so inserted text is not
// searched.
std::string replacingAll(std::string_view text, std::string_view what, std::string_view with)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        result.append(text.substr(from, at - from));
        result.append(with);
        from = at + what.size();
    }
    result.append(text.substr(from));
    return result;
}

// White space and line breaks, and the punctuation a holder's name is often wrapped in.
bool isEdge(char32_t c)
{
    return platform::unicode::isWhitespace(c) || c == U'.' || c == U',' || c == U';' || c == U'-';
}

} // namespace

std::optional<std::string> name(const AppIdentity& app)
{
    constexpr std::string_view developerID = "Developer ID Application: ";
    if (const auto& signer = app.signature.signer) {
        if (const auto at = signer->find(developerID); at != std::string::npos) {
            std::string company = signer->substr(at + developerID.size());
            // The last " (" is taken because a company name may hold brackets itself: "Foo (Bar)
            // Ltd (TEAM)" becomes "Foo (Bar) Ltd".
            if (const auto team = company.rfind(" ("); team != std::string::npos)
                company.resize(team);
            return company;
        }
    }
    if (app.isApple())
        return "Apple";
    if (app.copyright) {
        if (auto holder = cleanCopyright(*app.copyright))
            return holder;
    }
    return app.signature.teamID;
}

std::optional<std::string> cleanCopyright(std::string_view copyright)
{
    // A year from 1900 to 2099 as a whole word, or a range or list of two such years.
    static const platform::Regex years(R"(\b(19|20)\d\d(\s*[-–,]\s*(19|20)\d\d)?\b)");
    static const platform::Regex spaces(R"(\s+)");
    std::string text(copyright);
    // The forms with a full stop come before the one without; otherwise "Foo All rights reserved.
    // Bar" would keep a lone stop in its middle.
    for (std::string_view word :
         {"All rights reserved.", "All Rights Reserved.", "All rights reserved", "Copyright", "(c)", "(C)", "©"})
        text = replacingAll(text, word, " ");
    text = years.replacingAll(text, " ");
    text = spaces.replacingAll(platform::unicode::trimmed(text, isEdge), " ");
    if (platform::unicode::characterCount(text) < 2)
        return std::nullopt;
    return text;
}

} // namespace uninstall::Maker
