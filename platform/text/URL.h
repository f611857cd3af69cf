#pragma once

// A URL made from text the way the Mac's URL-from-text constructor makes one: characters that may not
// stand in a URL are percent-encoded, and text that cannot be a URL even then (a malformed scheme,
// port or bracketed host) gives nothing.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class URL {
public:
    /// Nothing for empty text and for text that no encoding makes a URL.
    static std::optional<URL> parse(std::string_view text);
    /// The "file" URL of an absolute path: "file:///a%20b/c" of "/a b/c". Every byte but the unreserved
    /// characters and "/" is percent-encoded, so any name comes back whole from `filePath`.
    static URL fileURL(std::string_view absolutePath);

    /// The URL's text, encoded.
    const std::string& string() const { return text_; }
    /// The scheme as written ("https"); empty for a relative reference.
    std::string scheme() const;
    /// The host, without the brackets of an IPv6 address; empty when the URL has no authority.
    std::string host() const;
    /// The query as written, still percent-encoded, without its "?"; nothing when the URL has no "?".
    std::optional<std::string> query() const;
    /// The path's last part, percent-decoded, without the query and the fragment: "a b.zip" of
    /// "https://h/x/a%20b.zip?s=1"; a path that ends in "/" gives its last part before that, the path
    /// "/" alone gives "/", and no path gives "". An escape that is not "%" and two hex digits stays
    /// as written. The decoded bytes are not checked: "..%2Fx" gives "../x".
    std::string lastPathComponent() const;
    /// The path of a "file" URL without a host (or with the host "localhost"), percent-decoded; nothing
    /// for any other URL, and for a path that is not absolute or holds a NUL.
    std::optional<std::string> filePath() const;
    /// The fragment as written, still percent-encoded, without its "#"; nothing when the URL has no "#".
    std::optional<std::string> fragment() const;
    /// The same URL with its query replaced by one already percent-encoded, or taken out with its "?"
    /// when none is given; a character that may not stand in a query is encoded.
    URL replacingQuery(const std::optional<std::string>& query) const;

    friend bool operator==(const URL&, const URL&) = default;

private:
    explicit URL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace platform
