/*
 * Builds update findings and hashes findings, reports and system facts. A finding is put together
 * once by `make`, which settles the installed version shown; the hashes then fold in the fields
 * that the defaulted equality compares, so equal values hash alike. The system facts are one value
 * for the whole process behind a mutex: `setCurrent` replaces it and `current` hands out a copy.
 */
#include "UninstallCore/updates/UpdateFinding.h"

#include "UninstallCore/updates/UpdateReport.h"
#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"

#include <mutex>
#include <utility>

namespace uninstall {

namespace {

// clang-format off
constexpr auto sourceNames = platform::caseNames<UpdateFinding::Source>("Source", {
#define UPDATE_SOURCE(name, text) text,
#include "UninstallCore/updates/UpdateSource.def"
#undef UPDATE_SOURCE
});
// clang-format on

std::optional<double> seconds(const std::optional<platform::Date>& date)
{
    return date ? std::optional<double>(date->secondsSince1970) : std::nullopt;
}

} // namespace

UpdateFinding UpdateFinding::make(AppIdentity app, Source source, std::string version, Details details)
{
    // Must run before `app` is moved into the result, since it still reads the app's version. An
    // engaged `from` wins even when it is empty; without one, an app at "1.2" gives "1.2" and an
    // app with no version gives "".
    std::string installed = details.from ? std::move(*details.from) : app.version.value_or("");
    return {.app = std::move(app),
            .source = source,
            .version = std::move(version),
            .from = std::move(installed),
            .date = details.date,
            .size = details.size,
            .notes = std::move(details.notes),
            .route = std::move(details.route),
            .offered = std::move(details.offered)};
}

std::optional<UpdateFinding::Note> UpdateFinding::note() const
{
    using namespace UpdateRoute;
    if (std::holds_alternative<BrewInTerminal>(route))
        return Note::terminal;
    if (std::holds_alternative<AppStore>(route))
        return Note::appStore;
    if (std::holds_alternative<OpenApp>(route))
        return Note::openApp;
    if (std::holds_alternative<SoftwareUpdate>(route))
        return Note::softwareUpdate;
    return std::nullopt;
}

std::size_t UpdateFinding::hash() const
{
    // A field added to the struct belongs here too: leaving it out keeps equal findings hashing
    // alike but makes findings that differ only in it collide.
    std::size_t seed = app.hash();
    platform::hashCombine(seed, static_cast<int>(source));
    platform::hashCombine(seed, version);
    platform::hashCombine(seed, from);
    platform::hashCombine(seed, seconds(date));
    platform::hashCombine(seed, size);
    platform::hashCombine(seed, notes);
    platform::hashCombine(seed, UpdateRoute::hash(route));
    platform::hashCombine(seed, offered);
    return seed;
}

PLATFORM_CASE_TEXT(UpdateFinding::Source, sourceNames, updateSourceNamed)

std::size_t UpdateReport::hash() const
{
    std::size_t seed = 0;
    for (const auto& finding : found)
        platform::hashCombine(seed, finding);
    platform::hashCombine(seed, unlisted);
    platform::hashCombine(seed, asked);
    platform::hashCombine(seed, noAnswer);
    return seed;
}

namespace {

// Guards `systemNow`, whose string must not be copied by one thread while another assigns it.
std::mutex systemLock;
SystemFacts systemNow{"26.0.0", true};

} // namespace

SystemFacts SystemFacts::current()
{
    // The returned copy is made before the guard lets go of the lock, so callers hold no reference
    // to the shared value.
    const std::lock_guard lock(systemLock);
    return systemNow;
}

void SystemFacts::setCurrent(SystemFacts facts)
{
    const std::lock_guard lock(systemLock);
    systemNow = std::move(facts);
}

std::size_t SystemFacts::hash() const
{
    std::size_t seed = std::hash<std::string>{}(macOS);
    platform::hashCombine(seed, arm);
    return seed;
}

} // namespace uninstall
