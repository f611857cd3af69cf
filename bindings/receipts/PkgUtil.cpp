#include "bindings/receipts/PkgUtil.h"

#include "bindings/process/ChildProcess.h"
#include "platform/plist/Plist.h"
#include "platform/text/Unicode.h"

namespace uninstall {

namespace {

/// The tool's lines, decoded as UTF-8 with invalid bytes replaced, empty lines dropped.
std::vector<std::string> lines(const platform::Bytes& bytes)
{
    const std::string text = platform::unicode::repaired(platform::textOf(bytes));
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

/// The text at a key: its default when missing or not a text, nothing when it is no UTF-8, which the
/// Mac's reader of property lists refuses as a whole.
std::optional<std::string> text(const platform::PlistDictionary& info, const char* key, const char* fallback)
{
    const std::string* value = platform::plist::string(info, key);
    if (!value)
        return fallback;
    if (!platform::unicode::isValidUTF8(*value))
        return std::nullopt;
    return *value;
}

} // namespace

PkgUtil::PkgUtil(std::string tool)
    : runner_([tool = std::move(tool)](const std::vector<std::string>& arguments) {
          const auto finished = ChildProcess::run({.executable = tool,
                                                   .arguments = arguments,
                                                   .output = ChildProcess::Stream::pipe,
                                                   .error = ChildProcess::Stream::null});
          return finished ? finished.value().output : platform::Bytes{};
      })
{
}

PkgUtil::PkgUtil(Runner runner) : runner_(std::move(runner)) {}

platform::Bytes PkgUtil::run(const std::vector<std::string>& arguments) const { return runner_(arguments); }

std::vector<Receipt> PkgUtil::packages() const
{
    std::vector<Receipt> receipts;
    for (const auto& id : lines(run({"--pkgs"}))) {
        if (id.starts_with("com.apple."))
            continue;
        if (auto receipt = info(id))
            receipts.push_back(std::move(*receipt));
    }
    return receipts;
}

std::optional<Receipt> PkgUtil::info(const std::string& id) const
{
    const auto parsed = platform::plist::parse(run({"--pkg-info-plist", id}));
    const auto* info = parsed ? parsed->dictionary() : nullptr;
    if (!info)
        return std::nullopt;
    const auto volume = text(*info, "volume", "/");
    const auto location = text(*info, "install-location", "");
    const auto version = text(*info, "pkg-version", "");
    if (!volume || !location || !version)
        return std::nullopt;

    return Receipt{
        .id = id,
        .version = *version,
        .prefix = ItemPath(*volume).appending(ItemPath(*location).parts()),
        .files = lines(run({"--files", id})),
        // An identifier holding "/" would name a record file outside the receipts folder.
        .path = isItemName(id) ? std::optional(ItemPath("/var/db/receipts/" + id + ".plist")) : std::nullopt,
    };
}

} // namespace uninstall
