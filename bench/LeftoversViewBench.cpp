// The leftovers and extensions areas with large lists.
//
// groupingAgainstMetadataReads: the names and sections of 5,000 leftovers under 200 names, 100 of those
// names known only by their containers' metadata on the disk, worked out as the pane does for each new
// list, against a bare read of those 100 metadata files through the same file system: at most 1.5.
// The metadata is written once into the temporary folder.
// tickChange: what the main thread does when one group's box is clicked in that list: the plan copied
// and ticked, the names asked again, the sections, every header, the counts and the password note;
// at most 4 ms, and `reads` (the file system's answers it asked for) 0.
// extensionsAgainstSort: 2,000 extensions in the list's order against a bare std::sort of them with
// the same comparison: at most 1.2.

#include "Uninstall/views/ExtensionsView/ExtensionsView.h"
#include "Uninstall/views/LeftoversView/LeftoversView.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "bench/AgainstBare.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"
#include "platform/text/Collation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace uninstall;

constexpr int leftoverCount = 5'000;
constexpr int nameCount = 200;

/// The Mac below the temporary folder that holds the containers' metadata.
const ItemPath& benchBase()
{
    static const ItemPath base((std::filesystem::temp_directory_path() / "uninstall-bench-leftoversview").string());
    return base;
}
std::string benchLibrary() { return benchBase().string() + "/Users/fixture/Library"; }

/// Counts every answer asked of the file system below.
class AnswerCounter final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    mutable std::atomic<long> asked = 0;

    std::optional<Node> node(const ItemPath& path) const override
    {
        ++asked;
        return ForwardingFileSystem::node(path);
    }
    std::vector<Node> children(const ItemPath& path) const override
    {
        ++asked;
        return ForwardingFileSystem::children(path);
    }
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override
    {
        ++asked;
        return ForwardingFileSystem::read(path, limit);
    }
};

std::string containerID(int name) { return "com.maker" + std::to_string(name) + ".app"; }
ItemPath metadataOf(int name)
{
    return ItemPath(benchLibrary() + "/Containers/" + containerID(name) +
                    "/.com.apple.containermanagerd.metadata.plist");
}

/// Half the names come from the leftover reason's identifier, half from containers whose metadata
/// names their app; 25 items a name, spread over the list.
struct LeftoverList {
    std::shared_ptr<AnswerCounter> fs = std::make_shared<AnswerCounter>(std::make_shared<DiskFileSystem>());
    std::vector<Match> items;
    std::optional<SureLeftovers> rule;

    LeftoverList()
    {
        for (int name = 0; name < nameCount / 2; ++name) {
            const std::filesystem::path file = metadataOf(name).string();
            if (std::filesystem::exists(file))
                continue;
            std::filesystem::create_directories(file.parent_path());
            const auto bytes =
                platform::plist::xml(platform::PlistDictionary{{"MCMMetadataIdentifier", containerID(name)}});
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        }
        for (int item = 0; item < leftoverCount; ++item) {
            const int name = item % nameCount;
            Match match;
            match.tier = item % 3 == 0 ? Tier::certain : Tier::likely;
            match.size = 4096 + item;
            match.needsRoot = item % 50 == 0;
            if (name < nameCount / 2) {
                // Containers are one folder each; the rest of the name's items lie in its Caches.
                match.path =
                    item < nameCount
                        ? ItemPath(benchLibrary() + "/Containers/" + containerID(name))
                        : ItemPath(benchLibrary() + "/Caches/" + containerID(name) + "/" + std::to_string(item));
                match.kind = item < nameCount ? Kind::container : Kind::caches;
                match.reason =
                    item < nameCount ? Reason::namedLike(containerID(name)) : Reason::leftover(containerID(name));
            } else {
                match.path =
                    ItemPath(benchLibrary() + "/Caches/Gone App " + std::to_string(name) + "/" + std::to_string(item));
                match.kind = Kind::caches;
                match.reason = Reason::leftover("Gone App " + std::to_string(name));
            }
            items.push_back(std::move(match));
        }
        rule.emplace(fs, Roots::under(benchBase()), InstalledApps(), platform::Date{1'790'000'000},
                     std::vector<RemovedApp>{}, std::vector<Receipt>{}, nullptr, 501);
    }
};

void groupingAgainstMetadataReads(benchmark::State& state)
{
    LeftoverList list;
    const Plan plan(Purpose::leftovers, {}, list.items);
    bench::againstBare(
        state, "grouping",
        [&] {
            views::LeftoverNames names;
            return views::leftoverSections(plan, names.names(plan.items(), &*list.rule));
        },
        [&] {
            for (int name = 0; name < nameCount / 2; ++name)
                benchmark::DoNotOptimize(list.fs->plist(metadataOf(name)));
        },
        [&](const views::LeftoverSections& sections) {
            if (sections.gone.size() != nameCount || sections.gone.front().items.size() != leftoverCount / nameCount)
                state.SkipWithError("the groups differ");
            // The names in the order the Finder shows them, each group's items in plan order.
            const bool sorted = std::ranges::is_sorted(sections.gone, [](const auto& a, const auto& b) {
                return platform::localizedStandardCompare(a.name, b.name) < 0;
            });
            const bool inPlanOrder = std::ranges::all_of(
                sections.gone, [](const auto& group) { return std::ranges::is_sorted(group.items); });
            if (!sorted || !inPlanOrder)
                state.SkipWithError("the groups' order differs");
        });
}

void tickChange(benchmark::State& state)
{
    LeftoverList list;
    Plan plan(Purpose::leftovers, {}, list.items);
    views::LeftoverNames names;
    auto sections = views::leftoverSections(plan, names.names(plan.items(), &*list.rule));
    const long before = list.fs->asked;
    for (auto _ : state) {
        Plan next = plan;
        const auto paths = views::groupPaths(next, sections.gone[sections.gone.size() / 2]);
        next.setTicks(paths, next.tickState(paths) != tessary::TickState::on);
        sections = views::leftoverSections(next, names.names(next.items(), &*list.rule));
        for (const auto& group : sections.gone)
            benchmark::DoNotOptimize(views::groupHeader(next, group));
        benchmark::DoNotOptimize(views::leftoverCounts(next, false));
        benchmark::DoNotOptimize(views::passwordNote(next));
        plan = std::move(next);
    }
    state.counters["reads"] = static_cast<double>(list.fs->asked - before);
}

void extensionsAgainstSort(benchmark::State& state)
{
    std::map<ItemPath, BrowserExtension> extensions;
    for (int index = 0; index < 2'000; ++index) {
        BrowserExtension extension;
        extension.browser = allBrowsers[static_cast<std::size_t>(index) % allBrowsers.size()];
        extension.id = std::to_string(index);
        extension.name = "Extension " + std::to_string((index * 7919) % 1'000);
        extension.paths = {ItemPath("/Users/fixture/Library/Extensions/" + std::to_string(index))};
        extension.profiles = {"Default"};
        extensions.emplace(extension.path(), std::move(extension));
    }
    bench::againstBare(
        state, "sorted", [&] { return views::sortedExtensions(extensions); },
        [&] {
            std::vector<const BrowserExtension*> sorted;
            sorted.reserve(extensions.size());
            for (const auto& [path, extension] : extensions)
                sorted.push_back(&extension);
            std::sort(sorted.begin(), sorted.end(), [](const BrowserExtension* a, const BrowserExtension* b) {
                if (const int order = platform::localizedStandardCompare(a->name, b->name); order != 0)
                    return order < 0;
                return displayName(a->browser) < displayName(b->browser);
            });
            benchmark::DoNotOptimize(sorted);
        },
        [&](const std::vector<const BrowserExtension*>& sorted) {
            if (sorted.size() != extensions.size() || sorted.front()->name != "Extension 0")
                state.SkipWithError("the order differs");
        });
}

} // namespace

BENCHMARK(groupingAgainstMetadataReads)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(tickChange)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(extensionsAgainstSort)->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
