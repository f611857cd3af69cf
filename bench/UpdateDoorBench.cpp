// The live update door's two heavy operations against the least the machine must do for the same.
//
// download: a 200 MiB archive from a local https server through the door's download (the address
// rule, the transfer with its ceiling and progress, the hidden part file and the final move), against
// a bare libcurl transfer of the same URL into a file, with the same trust and routing.
// unzip: an archive of 20,000 small files in 200 folders unpacked through the door (the ditto
// stand-in started as a tool, then the apps looked for), against libarchive extracting the same
// archive with the same secure flags inside this process.
// Each *AgainstBare benchmark runs both in turn, round by round, so that both meet the same load of
// the machine; its "ratio" counter (door time over bare time) is the figure to quote.

#include "UninstallCore/updates/UpdateDoor.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace uninstall;
using Clock = std::chrono::steady_clock;

namespace {

// 200 shifted left by 20 bits is 209,715,200 bytes, the size that both downloads are checked
// against.
constexpr std::size_t downloadSize = std::size_t(200) << 20;
constexpr int folderCount = 200;
constexpr int filesPerFolder = 100;

// Members are built in this order: the folder before the archive's path inside it, and the server
// before the routes that need its port. The archive itself is written last, in the constructor.
struct Setup {
    testsupport::TempFolder folder;
    testsupport::LocalServer server;
    network::TestNetwork::Scope routes{
        {.authorityPEM = testsupport::LocalServer::authorityPEM(), .hosts = {"example.test"}, .port = server.port()}};
    LiveUpdateDoor door{{.testHost = false}};
    fs::path manyFiles = folder / "many.zip";
    int round = 0;

    Setup()
    {
        std::string body(downloadSize, '\0');
        // Fills the body with varying bytes rather than one repeated value. The product is shifted
        // before the cast, which keeps bits 24 to 31: index 1 gives 158, and index 2 gives 316, of
        // which 60 remains.
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = char(i * 2654435761u >> 24);
        server.answer("/big.zip", testsupport::LocalServer::Answer::ok(std::move(body)));
        writeManyFiles();
    }

    // Writes the archive for both unzip sides: 200 folders of 100 files with 64 bytes each. It
    // holds entries for files alone, so the folders have to come from the paths in their names.
    void writeManyFiles() const
    {
        const std::unique_ptr<archive, int (*)(archive*)> out(archive_write_new(), &archive_write_free);
        archive_write_set_format_zip(out.get());
        archive_write_open_filename(out.get(), manyFiles.c_str());
        const std::string content(64, 'c');
        for (int f = 0; f < folderCount; ++f) {
            for (int i = 0; i < filesPerFolder; ++i) {
                const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                                     &archive_entry_free);
                // The first folder is the inside of an app bundle and the other 199 are plain, so
                // the archive holds exactly one app. unzipThroughDoor checks for that number.
                const std::string name = (f == 0 ? "App.app/Contents/" : "Folder" + std::to_string(f) + "/") + "file" +
                                         std::to_string(i) + ".txt";
                archive_entry_set_pathname(entry.get(), name.c_str());
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_perm(entry.get(), 0644);
                // The size belongs to the header, so it must be set before the header is written
                // and must match the data that follows.
                archive_entry_set_size(entry.get(), la_int64_t(content.size()));
                archive_write_header(out.get(), entry.get());
                archive_write_data(out.get(), content.data(), content.size());
            }
        }
        // Closing writes the zip's directory at its end, without which the archive could not be
        // read as a whole.
        archive_write_close(out.get());
    }

    // Gives a path not used before in this run and creates nothing there. Both sides share the
    // counter, so "door-0" is followed by "bare-1".
    fs::path fresh(const std::string& name) { return folder / (name + std::to_string(round++)); }
};

// The first call makes the 200 MiB body and the archive. The benchmarks call it before their
// loops, so that work stays out of the times.
Setup& setup()
{
    static Setup shared;
    return shared;
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Times the door's download alone: the path is chosen before the clock starts, and the size check
// and the removal come after it stops.
Clock::duration downloadThroughDoor(Setup& s)
{
    const auto destination = s.fresh("door-");
    const auto start = Clock::now();
    const auto result = s.door.download(platform::URL::parse("https://example.test/big.zip").value(),
                                        ItemPath(destination.string()), std::int64_t(downloadSize), [](double) {}, {});
    const auto took = Clock::now() - start;
    if (!result || fs::file_size(destination) != downloadSize)
        throw std::runtime_error("the door's download failed");
    fs::remove(destination);
    return took;
}

Clock::duration downloadBare(Setup& s)
{
    const auto destination = s.fresh("bare-");
    const std::string& authority = testsupport::LocalServer::authorityPEM();
    // The form is host, port, new host, new port. The empty second field matches any port, so the
    // URL and the certificate check keep example.test while the connection goes to the local
    // server.
    const std::string route = "example.test::127.0.0.1:" + std::to_string(s.server.port());
    const auto start = Clock::now();
    std::FILE* file = std::fopen(destination.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_slist* connectTo = curl_slist_append(nullptr, route.c_str());
    // The blob's field is not const, hence the cast. With the copy flag libcurl keeps bytes of its
    // own and leaves the authority's text alone.
    curl_blob blob{const_cast<char*>(authority.data()), authority.size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_URL, "https://example.test/big.zip");
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    // No write function is set, so libcurl uses its default, which writes to this FILE with
    // fwrite.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const CURLcode code = curl_easy_perform(curl);
    // The handle goes before the list, because libcurl does not copy the list and may use it as
    // long as the handle lives.
    curl_easy_cleanup(curl);
    curl_slist_free_all(connectTo);
    // Closing flushes what stdio still holds. It comes before the time is taken, so that writing
    // is counted, and before the size is read, which could otherwise fall short.
    std::fclose(file);
    const auto took = Clock::now() - start;
    if (code != CURLE_OK || fs::file_size(destination) != downloadSize)
        throw std::runtime_error("the bare download failed");
    fs::remove(destination);
    return took;
}

Clock::duration unzipThroughDoor(Setup& s)
{
    const auto into = s.fresh("door-unzip-");
    const auto start = Clock::now();
    const auto apps =
        s.door.unpack(ItemPath(s.manyFiles.string()), UpdateRoute::Archive::zip, ItemPath(into.string()), {});
    const auto took = Clock::now() - start;
    // The one app is App.app from the archive's first folder; any other number means that the
    // unpacking or the search for apps went wrong.
    if (!apps || apps.value().size() != 1)
        throw std::runtime_error("the door's unpacking failed");
    fs::remove_all(into);
    return took;
}

Clock::duration unzipInProcess(Setup& s)
{
    const auto into = s.fresh("bare-unzip-");
    const auto start = Clock::now();
    fs::create_directories(into);
    const auto previous = fs::current_path();
    // The entries have relative paths, which the disk writer resolves against the working
    // directory. That directory belongs to the whole process, and the archive is opened after the
    // change, so its path must be absolute.
    fs::current_path(into);
    archive* in = archive_read_new();
    archive* out = archive_write_disk_new();
    archive_read_support_format_zip(in);
    archive_write_disk_set_options(out, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                            ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    archive_write_disk_set_standard_lookup(out);
    archive_read_open_filename(in, s.manyFiles.c_str(), 64 * 1024);
    archive_entry* entry;
    bool good = true;
    while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
        // Warnings pass, as ARCHIVE_WARN is the lowest result accepted, while a failed or fatal
        // header does not. Once good is false it stays false, and the round ends in the exception
        // below.
        good = good && archive_write_header(out, entry) >= ARCHIVE_WARN;
        const void* block;
        size_t size;
        la_int64_t offset;
        // A block carries its offset in the file, which is handed on so that the data lands in the
        // right place even where the blocks leave gaps.
        while (archive_read_data_block(in, &block, &size, &offset) == ARCHIVE_OK)
            archive_write_data_block(out, block, size, offset);
        archive_write_finish_entry(out);
    }
    // Closing also sets the times and permissions that libarchive puts off for folders until their
    // contents are written, so it belongs to the timed work.
    archive_write_close(out);
    archive_write_free(out);
    archive_read_free(in);
    // Put back before the check can throw and before the unpacked folder is removed, so that the
    // process is never left in a deleted directory.
    fs::current_path(previous);
    const auto took = Clock::now() - start;
    if (!good)
        throw std::runtime_error("the in-process unpacking failed");
    fs::remove_all(into);
    return took;
}

// The function to measure is a template argument, so one body serves all four single benchmarks.
// What the function does after stopping its clock, such as removing files, does not count.
template <Clock::duration (*Measured)(Setup&)>
void single(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        state.SetIterationTime(seconds(Measured(s)));
}

template <Clock::duration (*Door)(Setup&), Clock::duration (*Bare)(Setup&)>
void against(benchmark::State& state)
{
    Setup& s = setup();
    double door = 0, bare = 0;
    for (auto _ : state) {
        const double one = seconds(Door(s));
        const double other = seconds(Bare(s));
        door += one;
        bare += other;
        state.SetIterationTime(one + other);
    }
    state.counters["door_ms"] = 1000 * door / double(state.iterations());
    state.counters["bare_ms"] = 1000 * bare / double(state.iterations());
    // A ratio of sums, in which longer rounds weigh more: door times of 2 s and 1 s against bare
    // times of 1 s and 1 s give 1.5.
    state.counters["ratio"] = door / bare;
}

} // namespace

// The single runs set no number of rounds and leave it to the library, while the comparisons below
// fix theirs at 8.
BENCHMARK(single<downloadThroughDoor>)->Name("downloadThroughDoor")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(single<downloadBare>)->Name("downloadBare")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(against<downloadThroughDoor, downloadBare>)
    ->Name("downloadAgainstBare")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(single<unzipThroughDoor>)->Name("unzipThroughDoor")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(single<unzipInProcess>)->Name("unzipInProcess")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(against<unzipThroughDoor, unzipInProcess>)
    ->Name("unzipAgainstInProcess")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
