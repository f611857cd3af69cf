// Comma-separated text and web addresses from outside (pasted and imported lists, links in feeds and
// notes): reading never crashes; rows written as text read back as the same rows; a cleaned address
// holds no tracking parameter, is cleaned already, and an address without one comes back as it is.
//
// The input's first part is CSV text; a second part, when given, is an address.

#include "TessaryKit/text/CSV.h"
#include "TessaryKit/text/LinkCleaner.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tessary;
    const auto parts = fuzz::parts(data, size);

    const auto rows = CSV::rows(parts[0]);
    for (const auto& row : rows)
        fuzz::check(!row.empty(), "a row read has a field");
    const std::string text = CSV::text(rows);
    fuzz::check(CSV::rows(text) == rows, "rows written as text read back the same");
    fuzz::check(CSV::text(CSV::rows(text)) == text, "rows read back are written the same");
    for (const auto& row : rows)
        for (const auto& value : row)
            fuzz::check(CSV::rows(CSV::field(value) + "\r\n") == std::vector<CSV::Row>{{value}},
                        "a field written alone reads back as itself");

    if (parts.size() < 2)
        return 0;
    const auto url = platform::URL::parse(parts[1]);
    if (!url)
        return 0;
    const platform::URL cleaned = LinkCleaner::clean(*url);
    fuzz::check(LinkCleaner::trackingCount(cleaned) == 0, "a cleaned address has no tracking parameter");
    fuzz::check(LinkCleaner::clean(cleaned) == cleaned, "a cleaned address is clean");
    if (LinkCleaner::trackingCount(*url) == 0)
        fuzz::check(cleaned == *url, "an address with nothing to take out comes back as it is");
    // An address that was nothing but tracking parameters ("?utm_source=x") is left as empty text, which
    // is no address.
    if (!cleaned.string().empty())
        fuzz::check(platform::URL::parse(cleaned.string()) == cleaned, "a cleaned address is made again from its text");
    return 0;
}
