/*
 * Keeps a path as one normalised string and answers questions about it by text work alone. Text
 * from callers or JSON passes through normalise, while results derived from a stored path skip
 * that step because they keep its shape. Each path also remembers whether its text is already in
 * composed form, so comparing, hashing and nesting tests can use the bytes directly and compose
 * only when they must.
 */
#include "UninstallCore/paths/ItemPath.h"

#include "platform/json/JSON.h"
#include "platform/text/PercentEscapes.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstring>

namespace uninstall {

namespace unicode = platform::unicode;

// Empty parts vanish and a relative text gains a leading slash: "a//b/" becomes "/a/b", and both
// "" and "//" become "/".
static std::string normalise(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == '/')
            ++i;
        if (i == text.size())
            break;
        // Without a further slash, find returns npos, which min cuts down to the text's end.
        const std::size_t end = std::min(text.find('/', i), text.size());
        result += '/';
        result.append(text.substr(i, end - i));
        i = end;
    }
    if (result.empty())
        result.push_back('/');
    return result;
}

ItemPath::ItemPath() : text_("/") {}

// The composed check reads the member, not the argument, so text_ must stay declared before
// composed_.
ItemPath::ItemPath(std::string_view text) : text_(normalise(text)), composed_(unicode::isComposed(text_)) {}

// Takes the text as it is, so a caller must pass one that already has the normalised shape.
ItemPath::ItemPath(std::string text, Normalised) : text_(std::move(text)), composed_(unicode::isComposed(text_)) {}

std::string ItemPath::name() const
{
    if (isRoot())
        return "/";
    return text_.substr(text_.rfind('/') + 1);
}

ItemPath ItemPath::parent() const
{
    const auto slash = text_.rfind('/');
    // The only slash is the leading one, for the root as well as for "/a".
    if (slash == 0)
        return ItemPath();
    return ItemPath(text_.substr(0, slash), Normalised{});
}

// Each part has exactly one slash before it, so "/a/b" gives 2; the root's lone slash precedes no
// part.
int ItemPath::depth() const { return isRoot() ? 0 : countSlashes(text_); }

std::vector<std::string> ItemPath::parts() const
{
    std::vector<std::string> result;
    if (isRoot())
        return result;
    // Starts past the leading slash, which would otherwise yield an empty first part.
    std::size_t start = 1;
    while (true) {
        const auto slash = text_.find('/', start);
        if (slash == std::string::npos) {
            result.push_back(text_.substr(start));
            return result;
        }
        result.push_back(text_.substr(start, slash - start));
        start = slash + 1;
    }
}

ItemPath ItemPath::lowercased() const { return ItemPath(unicode::lowercased(text_), Normalised{}); }

std::string ItemPath::url() const
{
    std::string result = "file://";
    platform::percent::appendEncoded(result, text_, [](char c) {
        // strchr also finds the terminating zero of its list, so a zero byte must be ruled out
        // first or it would go unencoded.
        return platform::percent::isUnreserved(c) || (c != '\0' && std::strchr("/!$&'()*+,;=:@", c));
    });
    return result;
}

ItemPath ItemPath::appending(std::string_view name) const
{
    // A plain, non-empty name cannot break the normalised shape, so it is joined without scanning
    // the whole path again.
    if (!name.empty() && isPlainName(name)) {
        std::string text;
        text.reserve(text_.size() + 1 + name.size());
        // The root's text is itself the slash added next; copying it would give "//name".
        if (!isRoot())
            text = text_;
        text += '/';
        text.append(name);
        ItemPath result;
        result.text_ = std::move(text);
        // Joining composed texts stays composed unless the name starts with a combining mark.
        result.composed_ = (composed_ && unicode::isASCII(name)) || unicode::isComposed(result.text_);
        return result;
    }
    // Anything else is normalised again: "b//c" below "/a" gives "/a/b/c", and an empty name gives
    // the path unchanged.
    std::string text = text_;
    text += '/';
    text.append(name);
    return ItemPath(text);
}

ItemPath ItemPath::appending(const std::vector<std::string>& names) const
{
    ItemPath result = *this;
    for (const auto& name : names)
        result = result.appending(name);
    return result;
}

std::string ItemPath::comparable() const { return composed_ ? text_ : unicode::composed(text_); }

bool ItemPath::isInside(const ItemPath& folder) const
{
    // The root's text ends in its slash, so the boundary test below would fail for it.
    if (folder.isRoot())
        return !isRoot();
    // The slash right after the prefix keeps "/a/bc" from counting as inside "/a/b".
    if (composed_ && folder.composed_)
        return text_.size() > folder.text_.size() && text_[folder.text_.size()] == '/' &&
               text_.compare(0, folder.text_.size(), folder.text_) == 0;
    const std::string mine = comparable(), theirs = folder.comparable();
    return mine.size() > theirs.size() && mine[theirs.size()] == '/' && mine.compare(0, theirs.size(), theirs) == 0;
}

bool ItemPath::isSameOrInside(const ItemPath& folder) const { return *this == folder || isInside(folder); }

std::optional<std::vector<std::string>> ItemPath::partsBelow(const ItemPath& folder) const
{
    if (!isInside(folder))
        return std::nullopt;
    auto all = parts();
    // Equivalent spellings have the same number of parts, so the folder's depth is the count to
    // drop: "/a/b/c" below "/a" skips 1 and leaves "b" and "c".
    const auto skip = static_cast<std::size_t>(folder.depth());
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end());
}

ItemPath ItemPath::resolvingDots() const
{
    if (!hasDotParts(text_))
        return *this;
    std::vector<std::string> kept;
    for (auto& part : parts()) {
        if (part == ".")
            continue;
        if (part == "..") {
            // A ".." with nothing left to drop is ignored, so "/../a" gives "/a", while
            // "/a/b/../c" gives "/a/c".
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string text;
    for (const auto& part : kept) {
        text += '/';
        text += part;
    }
    return ItemPath(text.empty() ? std::string("/") : text, Normalised{});
}

bool operator==(const ItemPath& a, const ItemPath& b)
{
    if (a.composed_ && b.composed_)
        return a.text_ == b.text_;
    return a.comparable() == b.comparable();
}

std::strong_ordering operator<=>(const ItemPath& a, const ItemPath& b)
{
    // Byte order of UTF-8 is code-point order.
    const int order = (a.composed_ && b.composed_) ? a.text_.compare(b.text_) : a.comparable().compare(b.comparable());
    return order < 0   ? std::strong_ordering::less
           : order > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
}

std::size_t ItemPath::hash() const
{
    // Hashes the same form that equality compares, since equal paths must have equal hashes.
    return composed_ ? std::hash<std::string>{}(text_) : std::hash<std::string>{}(comparable());
}

bool hasDotParts(std::string_view text)
{
    std::size_t at = 0;
    while ((at = text.find("/.", at)) != std::string_view::npos) {
        // Looks past one or two dots for the end of the part: "/a/.." matches, but "/.b" and
        // "/..." do not.
        std::size_t look = at + 2;
        if (look < text.size() && text[look] == '.')
            ++look;
        if (look == text.size() || text[look] == '/')
            return true;
        at += 2;
    }
    return false;
}

int countSlashes(std::string_view text, int from)
{
    return from + static_cast<int>(std::count(text.begin(), text.end(), '/'));
}

bool isPlainName(std::string_view text) { return text.find('/') == std::string_view::npos; }

bool isItemName(std::string_view text) { return !text.empty() && isPlainName(text) && text != "." && text != ".."; }

void to_json(platform::JSON& json, const ItemPath& path) { json = path.string(); }

void from_json(const platform::JSON& json, ItemPath& path)
{
    path = ItemPath(platform::json::decode<std::string>(json));
}

} // namespace uninstall
