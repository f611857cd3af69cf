#include "UninstallCore/updates/UpdateRun.h"

#include "UninstallCore/updates/BrewUpgrade.h"
#include "UninstallCore/updates/FeedInstall.h"
#include "UninstallCore/updates/SystemUpdate.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace uninstall::UpdateRun {

namespace {

namespace S = UpdateSteps;
namespace F = UpdateFailures;

/// Where the install threads hand back how their finding ended, in the order they end.
class Ended {
public:
    struct Entry {
        /// The install's place among the running ones.
        std::size_t slot;
        Outcome outcome;
    };

    void push(Entry entry)
    {
        {
            const std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        arrived_.notify_one();
    }

    Entry pop()
    {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return !entries_.empty(); });
        Entry entry = std::move(entries_.front());
        entries_.pop_front();
        return entry;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Entry> entries_;
};

UpdateStep opening(bool opened, UpdateFinding::Note note)
{
    if (opened)
        return S::Opened{note};
    return S::Failed{F::NotOpened{note}};
}

} // namespace

platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs)
{
    if (trackIDs.size() == 1 && trackIDs.front())
        return *platform::URL::parse("macappstore://apps.apple.com/app/id" + std::to_string(*trackIDs.front()));
    return *platform::URL::parse("macappstore://showUpdatesPage");
}

Outcome dispatch(const UpdateFinding& finding, const UpdateDoor& door, SwapGate& gate, const Progress& progress,
                 std::stop_token stop)
{
    const ItemPath& path = finding.app.path;
    if (const auto* feed = std::get_if<UpdateRoute::Install>(&finding.route))
        return install(finding, feed->item, door, gate, progress, std::move(stop));
    if (std::holds_alternative<UpdateRoute::Brew>(finding.route))
        return {path, brewUpgrade(finding, door, gate, progress, std::move(stop)), std::nullopt};
    return {path, S::Failed{F::Download{}}, std::nullopt};
}

std::vector<Outcome> run(const std::vector<UpdateFinding>& findings, const UpdateDoor& door, const Progress& progress,
                         std::stop_token stop)
{
    std::unordered_map<ItemPath, Outcome> outcomes;
    const auto settle = [&](Outcome outcome) {
        const ItemPath path = outcome.path;
        const UpdateStep step = outcome.step;
        outcomes.insert_or_assign(path, std::move(outcome));
        progress(path, step);
    };
    for (const auto& finding : findings)
        progress(finding.app.path, S::Waiting{});

    // Before any install makes a work folder of its own: only folders of earlier runs are found.
    std::set<ItemPath> leftovers;
    for (const auto& finding : findings)
        for (auto& folder : door.leftoverWorkFolders(finding.app.path))
            leftovers.insert(std::move(folder));
    for (const auto& folder : leftovers)
        (void)door.trash().move(folder);

    // The opening steps hand the update to another program and finish at once: a stop request of
    // the run is not theirs to look at.
    std::vector<const UpdateFinding*> store;
    std::vector<std::optional<std::int64_t>> trackIDs;
    for (const auto& finding : findings)
        if (const auto* route = std::get_if<UpdateRoute::AppStore>(&finding.route)) {
            store.push_back(&finding);
            trackIDs.push_back(route->trackID);
        }
    if (!store.empty()) {
        const bool opened = door.open(storeURL(trackIDs), {});
        for (const auto* finding : store)
            settle({finding->app.path, opening(opened, UpdateFinding::Note::appStore), std::nullopt});
    }
    for (const auto& finding : findings) {
        const ItemPath& path = finding.app.path;
        if (std::holds_alternative<UpdateRoute::BrewInTerminal>(finding.route)) {
            settle({path, S::Failed{F::Terminal{}}, std::nullopt});
        } else if (std::holds_alternative<UpdateRoute::SoftwareUpdate>(finding.route)) {
            settle({path, opening(door.open(SystemUpdate::settingsURL(), {}), UpdateFinding::Note::softwareUpdate),
                    std::nullopt});
        } else if (std::holds_alternative<UpdateRoute::OpenApp>(finding.route)) {
            const auto url = platform::URL::parse(path.url());
            settle({path, opening(url && door.open(*url, {}), UpdateFinding::Note::openApp), std::nullopt});
        }
    }

    std::vector<std::size_t> installs;
    for (std::size_t index = 0; index < findings.size(); ++index)
        if (std::holds_alternative<UpdateRoute::Install>(findings[index].route) ||
            std::holds_alternative<UpdateRoute::Brew>(findings[index].route))
            installs.push_back(index);

    SwapGate gate;
    Ended ended;
    // One thread per install under way; an ended one is joined before its slot takes the next.
    std::vector<std::jthread> slots(static_cast<std::size_t>(concurrentInstalls));
    std::vector<std::size_t> idle;
    for (std::size_t slot = slots.size(); slot > 0; --slot)
        idle.push_back(slot - 1);
    std::size_t next = 0;
    const auto start = [&] {
        while (!idle.empty() && next < installs.size()) {
            const std::size_t slot = idle.back();
            idle.pop_back();
            // Each install works on its own copy of its finding; the door, the gate, the progress and
            // the queue are shared, and every thread is joined before the run returns.
            slots[slot] =
                std::jthread([&ended, &gate, &progress, &door, slot, stop, finding = findings[installs[next++]]] {
                    ended.push({slot, dispatch(finding, door, gate, progress, stop)});
                });
        }
    };
    start();
    while (idle.size() < slots.size()) {
        auto [slot, outcome] = ended.pop();
        slots[slot].join();
        idle.push_back(slot);
        settle(std::move(outcome));
        start();
    }

    std::vector<Outcome> result;
    for (const auto& finding : findings)
        if (const auto stored = outcomes.find(finding.app.path); stored != outcomes.end())
            result.push_back(stored->second);
    return result;
}

} // namespace uninstall::UpdateRun
