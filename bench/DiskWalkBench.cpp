// The live file system against the bare system calls over one synthetic tree of 100,000 entries:
// a full listing walk (children of every folder) and a folder size.

#include "bench/BareWalk.h"
#include "bindings/filesystem/DiskFileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using uninstall::DiskFileSystem;
using uninstall::ItemPath;

namespace {

// 100 top folders × 10 subfolders × 99 files, with the 1,100 folders themselves: 100,100 entries.
const fs::path& tree()
{
    // Built on the first call and kept for the process. The benchmarks call this before their
    // timing loops, so laying the tree is never measured.
    static const fs::path root = [] {
        fs::path base = fs::temp_directory_path() / "uninstall-bench-tree";
        // The marker is written last, so a tree cut short lacks it and is laid again from nothing,
        // while a finished one is reused by later runs. A changed count or size below therefore
        // shows only once the old folder is deleted.
        if (!fs::exists(base / ".complete")) {
            fs::remove_all(base);
            for (int a = 0; a < 100; ++a)
                for (int b = 0; b < 10; ++b) {
                    const fs::path folder =
                        base / ("group " + std::to_string(a)) / ("com.example.item" + std::to_string(b));
                    fs::create_directories(folder);
                    // Sizes rise by 37 bytes, from an empty file-0 to 3,626 bytes for file-98.
                    for (int c = 0; c < 99; ++c)
                        std::ofstream(folder / ("file-" + std::to_string(c) + ".plist"))
                            << std::string(std::size_t(c * 37), 'x');
                }
            std::ofstream(base / ".complete") << "";
        }
        return base;
    }();
    return root;
}

std::size_t walkThroughFileSystem(const DiskFileSystem& disk, const ItemPath& root)
{
    std::size_t count = 0;
    std::vector<ItemPath> stack{root};
    // The root's own node is looked up but not counted.
    benchmark::DoNotOptimize(disk.node(root));
    while (!stack.empty()) {
        // Moved out before the pop, since the loop below pushes onto the same stack while `folder`
        // is still in use.
        const ItemPath folder = std::move(stack.back());
        stack.pop_back();
        for (const auto& node : disk.children(folder)) {
            ++count;
            if (node.isFolder())
                stack.push_back(node.path);
        }
    }
    return count;
}

void walkFileSystem(benchmark::State& state)
{
    DiskFileSystem disk;
    const ItemPath root(tree().string());
    std::size_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = walkThroughFileSystem(disk, root));
    state.counters["entries"] = double(count);
}

void walkBare(benchmark::State& state)
{
    const std::string root = tree().string();
    std::size_t count = 0;
    for (auto _ : state) {
        // The callback adds to the outer variable, so without this reset the counter would report
        // the sum of all iterations.
        count = 0;
        bare::walk(root, [&](const struct stat&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
    state.counters["entries"] = double(count);
}

void sizeFileSystem(benchmark::State& state)
{
    DiskFileSystem disk;
    const ItemPath root(tree().string());
    for (auto _ : state)
        benchmark::DoNotOptimize(disk.size(root));
}

void sizeBare(benchmark::State& state)
{
    const std::string root = tree().string();
    for (auto _ : state) {
        std::int64_t total = 0;
        // Sums the space allocated, not the length: `st_blocks` counts units of 512 bytes, so a
        // 3,626-byte file held in one 4 KiB block has 8 units and adds 4,096. Folders add nothing.
        bare::walk(root, [&](const struct stat& info) {
            if (!S_ISDIR(info.st_mode))
                total += info.st_blocks * 512;
        });
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(walkFileSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(walkBare)->Unit(benchmark::kMillisecond);
BENCHMARK(sizeFileSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(sizeBare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
