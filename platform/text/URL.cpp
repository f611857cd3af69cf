/*
 * Turns text into an encoded URL once and later reads its parts back out of the single stored
 * string. URL::parse splits off the scheme and the authority, checks them and encodes what may not
 * stand as it is; the accessors then find their parts again by searching for the delimiters. Those
 * searches count on at most one bare "#", which parse and replacingQuery ensure by encoding any
 * other.
 */
#include "platform/text/URL.h"

#include "platform/text/PercentEscapes.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986 unreserved and reserved characters, less the brackets, which stand only around a host.
bool isAllowed(char c)
{
    if (isAlpha(c) || isDigit(c))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

// Percent-encodes what may not stand in a URL; a "%" already followed by two hex digits stays, and
// every "#" after the first one is encoded.
void appendEncoded(std::string& out, std::string_view text, bool& sawFragment)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // For an existing escape only the "%" passes here, and its digits follow as allowed
        // characters: "%20" stays whole, while the "%" of "5%" becomes "%25".
        if (percent::escapeAt(text, i) || (isAllowed(c) && !(c == '#' && sawFragment))) {
            if (c == '#')
                sawFragment = true;
            out += c;
        } else {
            percent::appendEscape(out, c);
        }
    }
}

std::size_t schemeLength(std::string_view text)
{
    const auto colon = text.find(':');
    // When none of "/?#" occurs, npos is not below the colon, so "a:b" gives 1; in "/a:b" the
    // slash comes first and the result is 0.
    if (colon == std::string_view::npos || text.find_first_of("/?#") < colon)
        return 0;
    return colon;
}

// Where the query's "?" and the fragment's "#" stand; npos for a part the URL does not have. The
// authority ends at the first of "/?#" and a scheme holds none of them, so the first "?" before the
// first "#" opens the query, and parsing left only one "#" unencoded.
struct Parts {
    std::size_t query;
    std::size_t fragment;
};

Parts partsOf(std::string_view text)
{
    const auto hash = text.find('#');
    // The cut at "#" keeps a "?" inside the fragment from opening a query: "a#b?c" has none.
    const auto question = text.substr(0, hash).find('?');
    return {question, hash};
}

} // namespace

std::optional<URL> URL::parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    bool sawFragment = false;
    std::string_view rest = text;
    if (const auto colon = text.find(':'); colon != std::string_view::npos && colon < text.find_first_of("/?#")) {
        // Text before the first ":" of the first segment is a scheme, or no URL at all.
        const std::string_view scheme = text.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme[0]))
            return std::nullopt;
        for (char c : scheme)
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
                return std::nullopt;
        out.append(scheme).append(":");
        rest = text.substr(colon + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto end = rest.find_first_of("/?#");
        const std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        // The last "@" ends the user part: "a@b@h" splits into "a@b@" and "h". The "@" stays with
        // the user, so both are written back together.
        const auto at = authority.rfind('@');
        const std::string_view user = at == std::string_view::npos ? std::string_view{} : authority.substr(0, at + 1);
        std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        std::string_view host = hostPort;
        std::string_view port;
        if (!hostPort.empty() && hostPort[0] == '[') {
            const auto close = hostPort.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = hostPort.substr(0, close + 1);
            const std::string_view after = hostPort.substr(close + 1);
            if (!after.empty() && after[0] != ':')
                return std::nullopt;
            port = after;
            for (char c : host.substr(1, host.size() - 2))
                if (!isHex(c) && c != ':' && c != '.')
                    return std::nullopt;
        } else if (const auto colon = hostPort.find(':'); colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            port = hostPort.substr(colon);
        }
        // The port still carries its ":", which is skipped here, so "h:" passes with no digits. In
        // "h:1:2" the host ends at the first colon, and the second one fails this test.
        for (char c : port.substr(port.empty() ? 0 : 1))
            if (!isDigit(c))
                return std::nullopt;
        if (user.find_first_of("[]") != std::string_view::npos ||
            (host.find_first_of("[]") != std::string_view::npos && host[0] != '['))
            return std::nullopt;
        out.append("//");
        appendEncoded(out, user, sawFragment);
        // A bracketed host has been checked above and is copied as it is, because appendEncoded
        // would encode its brackets.
        if (!host.empty() && host[0] == '[')
            out.append(host);
        else
            appendEncoded(out, host, sawFragment);
        out.append(port);
    }
    // Path, query and fragment go through together under one flag, so "a#b#c" becomes "a#b%23c".
    appendEncoded(out, rest, sawFragment);
    return URL(std::move(out));
}

std::string URL::scheme() const { return text_.substr(0, schemeLength(text_)); }

std::string URL::host() const
{
    const std::size_t start = schemeLength(text_) + (schemeLength(text_) ? 1 : 0);
    if (text_.compare(start, 2, "//") != 0)
        return {};
    std::string_view authority = std::string_view(text_).substr(start + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // A host that starts with "[" got past parse only with its "]", so find succeeds: in "[::1]"
    // it is at 4, which leaves the three characters "::1".
    if (!authority.empty() && authority[0] == '[')
        return std::string(authority.substr(1, authority.find(']') - 1));
    return std::string(authority.substr(0, authority.find(':')));
}

std::optional<std::string> URL::query() const
{
    const Parts parts = partsOf(text_);
    if (parts.query == std::string::npos)
        return std::nullopt;
    const auto end = parts.fragment == std::string::npos ? text_.size() : parts.fragment;
    return text_.substr(parts.query + 1, end - parts.query - 1);
}

std::optional<std::string> URL::fragment() const
{
    const Parts parts = partsOf(text_);
    if (parts.fragment == std::string::npos)
        return std::nullopt;
    return text_.substr(parts.fragment + 1);
}

std::string URL::lastPathComponent() const
{
    const Parts parts = partsOf(text_);
    // npos is the largest value, so min picks whichever delimiter comes first, or the whole text
    // when there is neither.
    std::string_view path = std::string_view(text_).substr(0, std::min(parts.query, parts.fragment));
    const std::size_t scheme = schemeLength(path);
    path.remove_prefix(scheme + (scheme ? 1 : 0));
    if (path.substr(0, 2) == "//") {
        path.remove_prefix(2);
        const auto slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    if (path.empty())
        return {};
    // The size test leaves one "/" of a path made of slashes alone, which the next check returns.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return "/";
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // Decoding comes after the split at "/", so a "%2F" becomes part of the name and does not
    // divide the path.
    std::string name;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (const auto byte = percent::escapeAt(path, i)) {
            name += *byte;
            i += 2;
        } else {
            name += path[i];
        }
    }
    return name;
}

URL URL::replacingQuery(const std::optional<std::string>& query) const
{
    const Parts parts = partsOf(text_);
    const std::string_view text = text_;
    const auto fragment = parts.fragment == std::string::npos ? text.size() : parts.fragment;
    // Keeps what stands before the old query, or before the fragment when there is none. For
    // "a?b#c" and the new query "d" this is "a", and the result is "a?d#c".
    std::string out(text.substr(0, std::min(parts.query, fragment)));
    if (query) {
        out += '?';
        // A "#" would end the query early: it is encoded like any character a query may not hold.
        bool sawFragment = true;
        appendEncoded(out, *query, sawFragment);
    }
    out.append(text.substr(fragment));
    return URL(std::move(out));
}

} // namespace platform
