/*
 * Reads an update feed's XML into items and picks the one to offer. `parse` replays the document
 * as events into a `Reader`, which fills one current item from its child elements and its
 * enclosure's attributes and keeps it at the closing tag. `newest` then filters such items by
 * channel, prerelease state, system range and hardware, and takes the highest version left.
 * Publication dates go through formats borrowed from a process-wide pool guarded by a mutex, so
 * feeds can be read on several threads at once. The last two functions judge addresses by scheme
 * and host.
 */
#include "UninstallCore/updates/Appcast.h"

#include "UninstallCore/updates/Versions.h"
#include "platform/text/Decimal.h"
#include "platform/text/Regex.h"
#include "platform/time/DateFormat.h"
#include "platform/xml/XMLEvents.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace uninstall::Appcast {

namespace {

// Host names are ASCII once a URL is made (international names arrive in their encoded form).
std::string lowered(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return text;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    // A non-space character was found above, so the last one exists too and the length is at least
    // 1.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The two formats of a publication date: a numeric zone ("+0000") and a named one ("GMT"). Its
// weekday is not checked against the date, which feeds often get wrong.
struct DateFormats {
    platform::DateFormat numericZone{"EEE, dd MMM yyyy HH:mm:ss Z"};
    platform::DateFormat namedZone{"EEE, dd MMM yyyy HH:mm:ss zzz"};
};

// ICU's formats may not be shared while they read, and making one costs far more than reading a
// feed's dates, so readers borrow a pair from here and give it back: a check reading hundreds of
// feeds at once makes one pair per feed read at the same moment, once per process.
class DateFormatPool {
public:
    // The deleter of a `Lease`: letting go of one puts the pair back into the pool instead of
    // destroying it.
    struct Return {
        void operator()(DateFormats* formats) const { pool().give(std::unique_ptr<DateFormats>(formats)); }
    };
    using Lease = std::unique_ptr<DateFormats, Return>;

    static DateFormatPool& pool()
    {
        static DateFormatPool shared;
        return shared;
    }

    Lease take()
    {
        {
            const std::lock_guard guard(lock_);
            if (!free_.empty()) {
                DateFormats* formats = free_.back().release();
                free_.pop_back();
                return Lease(formats);
            }
        }
        // Made after the lock is released, so a slow construction does not hold up readers that
        // borrow or return.
        return Lease(new DateFormats);
    }

private:
    void give(std::unique_ptr<DateFormats> formats)
    {
        const std::lock_guard guard(lock_);
        free_.push_back(std::move(formats));
    }

    std::mutex lock_;
    std::vector<std::unique_ptr<DateFormats>> free_;
};

std::optional<std::string> attribute(std::span<const platform::xml::Attribute> attributes, std::string_view name)
{
    for (const auto& each : attributes)
        if (each.name == name)
            return std::string(each.value);
    return std::nullopt;
}

// The reader's state while the events of one document pass.
class Reader final : public platform::xml::Events {
public:
    std::vector<AppcastItem> items;

    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        // Text starts afresh at each opening tag, so a closing leaf element sees only its own,
        // even when it arrived in several pieces.
        text_.clear();
        if (name == "item") {
            cur_ = AppcastItem{};
        } else if (name == "sparkle:informationalUpdate") {
            if (cur_)
                cur_->informational = true;
            inInformational_ = true;
        } else if (name == "sparkle:deltas") {
            // Enclosures in here are skipped, or a delta's address and size would replace those of
            // the full download.
            inDeltas_ = true;
        } else if (name == "enclosure" && cur_ && !inDeltas_) {
            if (auto version = attribute(attributes, "sparkle:version"))
                cur_->version = std::move(*version);
            if (auto shortVersion = attribute(attributes, "sparkle:shortVersionString"))
                cur_->shortVersion = std::move(shortVersion);
            // Unlike the two versions above, a missing attribute clears these fields, so they
            // describe the last enclosure read.
            const auto length = attribute(attributes, "length");
            cur_->size = length ? platform::decimalInteger(*length) : std::nullopt;
            cur_->url = attribute(attributes, "url");
            cur_->edSignature = attribute(attributes, "sparkle:edSignature");
        }
    }

    void characters(std::string_view text) override { text_.append(text); }

    void end(std::string_view name) override
    {
        if (name == "sparkle:informationalUpdate") {
            inInformational_ = false;
            return;
        }
        if (name == "sparkle:deltas") {
            inDeltas_ = false;
            return;
        }
        // A `sparkle:version` inside the informational block must not overwrite the item's own,
        // and elements outside an item have nothing to fill.
        if (inInformational_ || !cur_)
            return;
        const std::string t(trimmed(text_));
        if (name == "sparkle:version")
            cur_->version = t;
        else if (name == "sparkle:shortVersionString")
            cur_->shortVersion = t;
        else if (name == "sparkle:releaseNotesLink")
            cur_->notesURL = t;
        else if (name == "sparkle:minimumSystemVersion")
            cur_->minimumSystem = t;
        else if (name == "sparkle:maximumSystemVersion")
            cur_->maximumSystem = t;
        else if (name == "sparkle:channel")
            cur_->channel = t;
        else if (name == "sparkle:minimumAutoupdateVersion")
            cur_->minimumAutoupdate = t;
        else if (name == "sparkle:hardwareRequirements")
            cur_->hardware = t;
        else if (name == "pubDate")
            cur_->date = publicationDate(t);
        else if (name == "item") {
            // An item counts only with a version, from the element or the enclosure, whichever
            // came later.
            if (!cur_->version.empty())
                items.push_back(std::move(*cur_));
            cur_.reset();
        }
    }

private:
    std::optional<platform::Date> publicationDate(std::string_view text)
    {
        // Borrowed at the first date and kept until the reader is destroyed, so a feed without
        // dates takes no pair.
        if (!dates_)
            dates_ = DateFormatPool::pool().take();
        if (auto date = dates_->numericZone.parse(text))
            return date;
        return dates_->namedZone.parse(text);
    }

    DateFormatPool::Lease dates_;
    std::optional<AppcastItem> cur_;
    std::string text_;
    bool inInformational_ = false;
    bool inDeltas_ = false;
};

} // namespace

platform::Result<std::vector<AppcastItem>, Failure> parse(std::string_view document)
{
    Reader reader;
    // A failed replay also drops the items already gathered.
    if (!platform::xml::replay(document, reader))
        return Failure::malformed;
    return std::move(reader.items);
}

bool isPrerelease(std::string_view version)
{
    // Matches "2.0-rc1" and "1.2b3"; "dev" must stand as a word, so "1.0 dev" matches and "1.0
    // developer" does not.
    static const platform::Regex pattern(R"((?i)(alpha|beta|preview|\bdev\b|[-.\s]rc|^rc|rc\d|\d[ab]\d))");
    return pattern.isFound(version);
}

std::optional<AppcastItem> newest(const std::vector<AppcastItem>& items, std::string_view macOS, bool arm,
                                  const std::optional<std::string>& installed)
{
    // An installed prerelease opts in to further ones; without an installed version, prereleases
    // are left out.
    const bool prereleases = installed && isPrerelease(*installed);
    const AppcastItem* best = nullptr;
    for (const auto& item : items) {
        if ((item.channel && !item.channel->empty()) || item.informational)
            continue;
        if (!prereleases && isPrerelease(item.shownVersion()))
            continue;
        // A result of 1 means the first version is higher: a minimum of 14.0 on macOS 13.5 drops
        // the item, an equal one keeps it.
        if (item.minimumSystem && Updates::compareVersions(*item.minimumSystem, macOS) == 1)
            continue;
        if (item.maximumSystem && Updates::compareVersions(*item.maximumSystem, macOS) == -1)
            continue;
        if (!arm && item.hardware.value_or("").find("arm64") != std::string::npos)
            continue;
        // Strictly higher, so of equal versions the first in the feed stays.
        if (!best || Updates::compareVersions(item.version, best->version) == 1)
            best = &item;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

bool isSecureFeed(const platform::URL& url) { return url.scheme() == "https" && !url.host().empty(); }

bool sameSecureHost(const platform::URL& requested, const platform::URL& target)
{
    // Whole hosts are compared, letter case aside: "Example.com" matches "example.com" but not
    // "cdn.example.com".
    return target.scheme() == "https" && lowered(requested.host()) == lowered(target.host());
}

} // namespace uninstall::Appcast
