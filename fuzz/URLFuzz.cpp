// URLs from outside (web apps' start addresses, the family catalog, owner settings): making one from
// text never crashes, and a URL made again from its own text is the same URL.
//
// The input's first part is the text; a second part, when given, is a query to put in its place.

#include "fuzz/FuzzInput.h"
#include "platform/text/URL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::URL;
    const auto parts = fuzz::parts(data, size);
    const auto url = URL::parse(parts[0]);
    if (!url)
        return 0;
    (void)url->scheme();
    (void)url->host();
    (void)url->fragment();
    const auto query = url->query();
    fuzz::check(URL::parse(url->string()) == url, "a URL made from its own text is the same URL");
    fuzz::check(url->replacingQuery(query) == *url, "a URL with its own query put back is the same URL");
    const URL without = url->replacingQuery(std::nullopt);
    fuzz::check(!without.query().has_value(), "a URL without its query has none");
    if (parts.size() > 1) {
        const URL replaced = url->replacingQuery(std::string(parts[1]));
        fuzz::check(replaced.query().has_value(), "a URL given a query has one");
        fuzz::check(URL::parse(replaced.string()) == replaced, "a URL with a new query is made again from its text");
    }
    return 0;
}
