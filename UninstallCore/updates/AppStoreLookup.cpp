/*
 * Builds the address of one batched store query and reads the JSON answer into results. `url`
 * joins the identifiers into a single query; `parse` checks the answer's overall shape first and
 * then hands each element to `Result::make`, which decides alone whether it becomes a result.
 * Nothing here sends a request or keeps state, and an unreadable answer comes back as an empty
 * list, the same as an answer listing no apps.
 */
#include "UninstallCore/updates/AppStoreLookup.h"

#include "platform/json/JSON.h"
#include "platform/text/Decimal.h"
#include "platform/text/PercentEscapes.h"

#include <limits>

namespace uninstall::AppStoreLookup {

namespace {

std::optional<std::string> text(const platform::JSON& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

std::optional<Result> Result::make(const platform::JSON& json)
{
    if (!json.is_object())
        return std::nullopt;
    auto bundleID = text(json, "bundleId");
    auto version = text(json, "version");
    if (!bundleID || !version)
        return std::nullopt;
    Result result{std::move(*bundleID),          std::move(*version), std::nullopt,
                  text(json, "releaseNotes"),    std::nullopt,        std::nullopt,
                  text(json, "minimumOsVersion")};
    // The store writes internet date-times without a fraction; one with a fraction is not that form.
    if (const auto date = text(json, "currentVersionReleaseDate"); date && date->find('.') == std::string::npos)
        result.date = platform::Date::parseISO8601(*date);
    if (const auto size = text(json, "fileSizeBytes"))
        result.size = platform::decimalInteger(*size);
    if (const auto track = json.find("trackId"); track != json.end()) {
        // Unsigned comes first because the library counts such values as integers too. One above
        // the signed 64-bit maximum would turn negative in the cast, so it leaves the track
        // absent.
        if (track->is_number_unsigned()) {
            if (track->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                result.trackID = static_cast<std::int64_t>(track->get<std::uint64_t>());
        } else if (track->is_number_integer()) {
            result.trackID = track->get<std::int64_t>();
        }
    }
    return result;
}

platform::URL url(const std::vector<std::string>& bundleIDs)
{
    std::string address = "https://" + std::string(host) + "/lookup?bundleId=";
    for (std::size_t i = 0; i < bundleIDs.size(); ++i) {
        if (i > 0)
            address += ',';
        // Only the commas added by this loop stay bare: "a,b" and "c" become "a%2Cb,c".
        platform::percent::appendEncoded(address, bundleIDs[i], platform::percent::isUnreserved);
    }
    address += "&entity=desktopSoftware";
    return *platform::URL::parse(address);
}

std::vector<Result> parse(std::string_view answer)
{
    const auto json = platform::json::parse(answer);
    if (!json || !json->is_object())
        return {};
    const auto results = json->find("results");
    if (results == json->end() || !results->is_array())
        return {};
    // A whole pass before any result is made, so one non-object element empties the answer instead
    // of giving a partial list.
    for (const auto& element : *results)
        if (!element.is_object())
            return {};
    std::vector<Result> listed;
    for (const auto& element : *results)
        if (auto result = Result::make(element))
            listed.push_back(std::move(*result));
    return listed;
}

} // namespace uninstall::AppStoreLookup
