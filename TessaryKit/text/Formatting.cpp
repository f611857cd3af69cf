/*
 * Writes sizes, percents, lists and dates through ICU formatters that each thread keeps for
 * itself. The shared state is one locale identifier behind a mutex and an atomic generation
 * number. setLocale changes the identifier and then the number; the writing functions go through
 * formatters(), which rebuilds the thread's set when its number differs. Number formatters are
 * built together, list and date formatters on first use. When ICU fails, the functions fall back
 * to plain text instead of reporting an error.
 */
#include "TessaryKit/text/Formatting.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/FormattingLocale.h"
#include "platform/text/ICUText.h"

#include <unicode/datefmt.h>
#include <unicode/formattedvalue.h>
#include <unicode/listformatter.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace tessary {

namespace {

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;
using icu::number::Precision;
using icu::number::Scale;

// Guards localeIdentifier alone. The generation is atomic, so a call that finds its formatters
// current takes no lock.
std::mutex localeLock;
std::string localeIdentifier = "en_US";
// Each thread compares this with the generation its formatters were built for: one load per call.
std::atomic<std::uint64_t> localeGeneration{1};

// The units of a byte count, by power of 1000.
enum Unit { byte, kilo, mega, giga, tera, peta, exa };

// Shared by unitOf and build: the choice of unit must round to the same digits as the formatter,
// or a value could be written as 1,000 of the smaller unit.
constexpr int fractionDigits(int unit) { return unit <= kilo ? 0 : unit == mega ? 1 : 2; }

// Exact up to an exponent of 19, the most 64 bits hold; the largest asked for here is 13, for
// petabytes to two digits.
constexpr std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

// The unit a magnitude is written in: the largest whose value is at least 1, moved up when rounding
// as the format does reaches 1000 ("999,999 bytes" is "1 MB", never "1,000 KB").
int unitOf(std::uint64_t magnitude)
{
    if (magnitude < 1000)
        return byte;
    int unit = kilo;
    while (unit < exa) {
        // The step is one unit of the last written digit, 100,000 bytes for megabytes. 999,950,000
        // bytes is 9,999 steps and a remainder of 50,000, which rounds to 10,000; that is 1000.0
        // MB, so the loop moves on to gigabytes. One byte less stays at 9,999 steps, "999.9 MB".
        const std::uint64_t step = powerOfTen(3 * unit - fractionDigits(unit));
        const std::uint64_t rounded = magnitude / step + (magnitude % step >= step / 2 ? 1 : 0);
        if (rounded < 1000 * powerOfTen(fractionDigits(unit)))
            break;
        ++unit;
    }
    return unit;
}

struct Formatters {
    // The shared number starts at 1, so a thread's new, empty set differs from it and is built on
    // first use.
    std::uint64_t generation = 0;
    icu::Locale locale;
    std::optional<LocalizedNumberFormatter> byteNames;
    // Kilobytes to petabytes; exabytes are written as petabytes under the exabyte's symbol, since ICU
    // composes a clumsy "Ebyte" for the short width.
    std::array<std::optional<LocalizedNumberFormatter>, exa + 1> units;
    icu::UnicodeString exaSymbol;
    std::optional<LocalizedNumberFormatter> percent;
    // This and the date formatters stay null until a call needs them; build fills only the number
    // formatters.
    std::unique_ptr<icu::ListFormatter> list;
    std::unique_ptr<icu::DateFormat> longDate;
    std::unique_ptr<icu::DateFormat> dateTime;
    /// The zone `dateTime` writes in; empty for the machine's.
    std::string dateTimeZone;
    std::unique_ptr<icu::DateFormat> monthDay;
    std::string monthDayZone;
};

icu::MeasureUnit measureUnit(int unit)
{
    switch (unit) {
    case kilo:
        return icu::MeasureUnit::getKilobyte();
    case mega:
        return icu::MeasureUnit::getMegabyte();
    case giga:
        return icu::MeasureUnit::getGigabyte();
    case tera:
        return icu::MeasureUnit::getTerabyte();
    // Exabytes land here too: build scales them by their own power, and bytes exchanges the
    // symbol.
    default:
        return icu::MeasureUnit::getPetabyte();
    }
}

// The text of the unit in a formatted number; empty when it has none.
icu::UnicodeString unitText(const icu::number::FormattedNumber& formatted, UErrorCode& status)
{
    icu::ConstrainedFieldPosition position;
    position.constrainField(UFIELD_CATEGORY_NUMBER, UNUM_MEASURE_UNIT_FIELD);
    if (!formatted.nextPosition(position, status) || U_FAILURE(status))
        return {};
    const icu::UnicodeString whole = formatted.toString(status);
    return icu::UnicodeString(whole, position.getStart(), position.getLimit() - position.getStart());
}

void build(Formatters& cache, const std::string& identifier)
{
    // Also drops the list and date formatters made for the previous locale, which are then created
    // again on demand.
    cache = Formatters{};
    cache.locale = icu::Locale::createCanonical(identifier.c_str());
    // ICU rounds halves to even unless told otherwise. Half up takes them away from zero, as
    // unitOf does: 2,500 bytes is "3 KB", not "2 KB".
    const auto base = NumberFormatter::withLocale(cache.locale).roundingMode(UNUM_ROUND_HALFUP);
    cache.byteNames =
        base.unit(icu::MeasureUnit::getByte()).unitWidth(UNUM_UNIT_WIDTH_FULL_NAME).precision(Precision::integer());
    // The scale is applied before rounding, so callers pass plain byte counts: 1,500,000 times
    // 10^-6 is 1.5. The entry for `byte` stays empty, since byteNames serves that case.
    for (int unit = kilo; unit <= exa; ++unit)
        cache.units[unit] = base.unit(measureUnit(unit))
                                .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                .precision(Precision::maxFraction(fractionDigits(unit)))
                                .scale(Scale::powerOfTen(-3 * unit));
    UErrorCode status = U_ZERO_ERROR;
    const auto exabyte = icu::MeasureUnit::getByte().withPrefix(icu::UMEASURE_PREFIX_EXA, status);
    if (U_SUCCESS(status)) {
        // The number 1 is formatted only to have a text from which unitText can cut the symbol.
        const auto narrow = base.unit(exabyte).unitWidth(UNUM_UNIT_WIDTH_NARROW).formatInt(1, status);
        cache.exaSymbol = unitText(narrow, status);
    }
    if (cache.exaSymbol.isEmpty() || U_FAILURE(status))
        cache.exaSymbol = icu::UnicodeString(u"EB");
    // The percent unit adds the sign without multiplying by 100: 12 becomes "12%".
    cache.percent = base.unit(icu::NoUnit::percent()).precision(Precision::integer());
}

// The result belongs to the calling thread and must not be handed to another. A later call may
// replace the formatters inside it.
Formatters& formatters()
{
    thread_local Formatters cache;
    // Read before the identifier. If setLocale runs in between, the new locale is stored under the
    // old number and merely built once more; in the opposite order, the old locale could be kept
    // under the new number.
    const auto generation = localeGeneration.load(std::memory_order_acquire);
    if (cache.generation != generation) {
        std::string identifier;
        {
            // Only the copy is made under the lock, so building the formatters holds up no other
            // thread.
            std::lock_guard guard(localeLock);
            identifier = localeIdentifier;
        }
        build(cache, identifier);
        // Must follow build, which resets the whole cache, this number included.
        cache.generation = generation;
    }
    return cache;
}

std::string utf8(const icu::number::FormattedNumber& formatted, UErrorCode& status)
{
    std::string text;
    formatted.toString(status).toUTF8String(text);
    return text;
}

std::string percentOf(double value)
{
    UErrorCode status = U_ZERO_ERROR;
    std::string text = utf8(formatters().percent->formatDouble(value, status), status);
    return U_SUCCESS(status) ? text : std::to_string(static_cast<long long>(value)) + "%";
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // matched again. `from` must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string Formatting::locale()
{
    std::lock_guard guard(localeLock);
    return localeIdentifier;
}

void Formatting::setLocale(std::string_view identifier)
{
    {
        std::lock_guard guard(localeLock);
        localeIdentifier = identifier;
    }
    // Raised after the identifier is stored, so a thread that sees the new number also finds the
    // new identifier.
    localeGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::string Formatting::bytes(std::int64_t count)
{
    if (count == 0)
        return Copy::Sizes::zeroKB();
    // Unsigned, so that the most negative count has a magnitude too.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    // The magnitude only picks the unit; the signed count is what gets formatted, so -1,500,000
    // gives "-1.5 MB" in English.
    const int unit = unitOf(magnitude);
    Formatters& cache = formatters();
    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    if (unit == byte) {
        text = utf8(cache.byteNames->formatInt(count, status), status);
    } else if (unit == exa) {
        // This formatter scales to exabytes but carries the petabyte's unit: 2 × 10^18 bytes comes
        // out as "2 PB" in English, and the symbol is then replaced to give "2 EB".
        const auto formatted = cache.units[exa]->formatInt(count, status);
        icu::ConstrainedFieldPosition position;
        position.constrainField(UFIELD_CATEGORY_NUMBER, UNUM_MEASURE_UNIT_FIELD);
        icu::UnicodeString written = formatted.toString(status);
        if (formatted.nextPosition(position, status))
            written.replace(position.getStart(), position.getLimit() - position.getStart(), cache.exaSymbol);
        written.toUTF8String(text);
    } else {
        text = utf8(cache.units[unit]->formatInt(count, status), status);
    }
    if (U_FAILURE(status))
        return std::to_string(count) + " bytes";
    replaceAll(text, " kB", " KB");
    return text;
}

std::optional<std::string> Formatting::sizeChange(std::int64_t oldSize, std::int64_t newSize)
{
    // The old size is the divisor, and growth from nothing has no percentage.
    if (oldSize < 1)
        return std::nullopt;
    // In doubles: the difference of two 64-bit sizes may not fit in one, and the percent may not fit
    // in any integer.
    const double change =
        std::round((static_cast<double>(newSize) - static_cast<double>(oldSize)) / static_cast<double>(oldSize) * 100);
    // Changes under half a percent have been rounded to zero: 1,000 to 1,004 is 0.4. A small
    // decrease gives negative zero, which also compares equal to 0.
    if (change == 0)
        return Copy::Sizes::same();
    // The text states the direction, so the percent goes in without its sign: 1,000 to 500 is -50,
    // "50% smaller".
    if (change < 0)
        return Copy::Sizes::smaller(percentOf(-change));
    return Copy::Sizes::larger(percentOf(change));
}

std::string Formatting::percent(std::int64_t percent)
{
    UErrorCode status = U_ZERO_ERROR;
    std::string text = utf8(formatters().percent->formatInt(percent, status), status);
    return U_SUCCESS(status) ? text : std::to_string(percent) + "%";
}

std::string formatting::list(std::span<const std::string> items)
{
    Formatters& cache = formatters();
    UErrorCode status = U_ZERO_ERROR;
    // If creation fails the pointer stays null: this call uses the fallback below and the next one
    // tries again.
    if (!cache.list)
        cache.list.reset(
            icu::ListFormatter::createInstance(cache.locale, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> texts;
    texts.reserve(items.size());
    for (const auto& item : items)
        texts.push_back(platform::icutext::fromUTF8(item));
    icu::UnicodeString joined;
    if (cache.list && U_SUCCESS(status))
        cache.list->format(texts.data(), static_cast<int32_t>(texts.size()), joined, status);
    // The fallback joins with commas alone, without a word for "and".
    if (!cache.list || U_FAILURE(status)) {
        std::string plain;
        for (const auto& item : items)
            plain.append(plain.empty() ? "" : ", ").append(item);
        return plain;
    }
    return platform::icutext::toUTF8(joined);
}

std::string formatting::longDate(platform::Date date)
{
    Formatters& cache = formatters();
    if (!cache.longDate) {
        cache.longDate.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, cache.locale));
        if (!cache.longDate) {
            const std::string iso = date.iso8601().value_or("");
            return iso.substr(0, iso.find('T'));
        }
        // The formatter takes ownership of the zone. With the machine's zone instead, midnight UTC
        // would show as the day before anywhere west of Greenwich.
        cache.longDate->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    }
    icu::UnicodeString text;
    // ICU counts time in milliseconds, Date in seconds.
    cache.longDate->format(date.secondsSince1970 * 1000.0, text);
    return platform::icutext::toUTF8(text);
}

std::string formatting::dateTime(platform::Date date, std::string_view zone)
{
    Formatters& cache = formatters();
    // The zone is part of the cached formatter, so another zone needs a new one. Starting afresh
    // also lets an empty zone get the machine's rather than the one set last. Calls that alternate
    // between two zones rebuild every time.
    if (!cache.dateTime || cache.dateTimeZone != zone) {
        cache.dateTime.reset(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, cache.locale));
        if (!cache.dateTime)
            return date.iso8601().value_or("");
        if (!zone.empty())
            cache.dateTime->adoptTimeZone(icu::TimeZone::createTimeZone(
                icu::UnicodeString::fromUTF8(icu::StringPiece(zone.data(), static_cast<std::int32_t>(zone.size())))));
        cache.dateTimeZone = std::string(zone);
    }
    icu::UnicodeString text;
    cache.dateTime->format(date.secondsSince1970 * 1000.0, text);
    return platform::icutext::toUTF8(text);
}

std::string formatting::monthDay(platform::Date date, std::string_view zone)
{
    Formatters& cache = formatters();
    if (!cache.monthDay || cache.monthDayZone != zone) {
        UErrorCode status = U_ZERO_ERROR;
        // A skeleton names the fields and leaves their order to the locale: "Mar 5" for en_US, "5
        // Mar" for en_GB.
        cache.monthDay.reset(
            icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString(u"MMMd"), cache.locale, status));
        if (!cache.monthDay || U_FAILURE(status)) {
            // A formatter that came with a failed status must not stay, or the next call could
            // take it for a usable one.
            cache.monthDay.reset();
            return date.iso8601().value_or("").substr(0, 10);
        }
        if (!zone.empty())
            cache.monthDay->adoptTimeZone(icu::TimeZone::createTimeZone(
                icu::UnicodeString::fromUTF8(icu::StringPiece(zone.data(), static_cast<std::int32_t>(zone.size())))));
        cache.monthDayZone = std::string(zone);
    }
    icu::UnicodeString text;
    cache.monthDay->format(date.secondsSince1970 * 1000.0, text);
    return platform::icutext::toUTF8(text);
}

} // namespace tessary
