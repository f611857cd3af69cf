// Way-in URLs and query items from outside (other programs, Finder's menu, the Trash watcher): reading
// never crashes; a request read is one of the three forms within its limits, and its own URL reads
// back as the same request; query items written as text read back as the same items.
//
// The input's first part is a URL; a second part, when given, is a query text on its own.

#include "UninstallCore/wayin/WayIn.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/QueryItems.h"

#include <variant>

namespace {

void checkQuery(std::string_view query)
{
    const auto items = platform::parseQuery(query);
    if (!items)
        return;
    if (items->size() == 1 && items->front().name.empty() && !items->front().value)
        return;
    const std::string text = platform::queryText(*items);
    fuzz::check(platform::parseQuery(text) == items, "query items written as text read back the same");
    fuzz::check(platform::queryText(*platform::parseQuery(text)) == text, "query text is written the same again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    if (parts.size() > 1)
        checkQuery(parts[1]);

    const auto url = platform::URL::parse(parts[0]);
    if (!url)
        return 0;
    if (const auto query = url->query())
        checkQuery(*query);
    const Roots roots = Roots::under(ItemPath("/"));
    const auto request = WayIn::parse(*url);
    if (!request)
        return 0;
    fuzz::check(url->scheme() == WayIn::scheme, "a request comes in the program's own scheme");
    std::visit(
        [&](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, WayIn::App>) {
                fuzz::check(!value.id.empty() && value.id.size() <= WayIn::longestValue, "an identifier is in bounds");
            } else {
                const std::string path = value.path.string();
                fuzz::check(path.starts_with("/") && path.size() <= WayIn::longestValue,
                            "a path is absolute, in bounds");
                fuzz::check(!hasDotParts(path) && path.find('\0') == std::string::npos,
                            "a path has no dot parts and no NUL");
                (void)WayIn::isTrashedApp(value.path, roots, 501);
            }
        },
        request->value());
    const platform::URL written = request->url();
    fuzz::check(WayIn::parse(written) == request, "a request's URL reads back as the same request");
    fuzz::check(platform::URL::parse(written.string()) == written, "a request's URL is made again from its text");
    return 0;
}
