/*
 * Gives tests a folder of their own on the disk, with helpers to fill it and to read files and
 * folders back. The constructor claims a new directory, the creating methods make missing parents
 * below it, and the destructor restores the owner's permissions before it deletes the tree.
 */
#include "testsupport/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // Keeps names apart within the process, while the random number keeps them apart between
    // processes.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("uninstall-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::error_code error;
        // False also when the name already exists, so an existing folder is not taken over;
        // another name is tried, up to 100 times.
        if (fs::create_directory(candidate, error)) {
            // Canonical, so paths compare equal to what the disk reports (a temporary folder may sit below a link).
            path_ = fs::canonical(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // Tests may leave folders they closed to everyone; open them again so they can go.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Links are left out because changing permissions follows them and would reach outside the
        // folder.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    // Unreadable folders are only found once their parents are open; a second pass clears them.
    for (int pass = 0; pass < 8; ++pass) {
        for (auto it = fs::recursive_directory_iterator(path_, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        // Only the removal decides whether a pass succeeded. After eight the destructor gives up
        // quietly, as throwing from it would end the program.
        error.clear();
        fs::remove_all(path_, error);
        if (!error)
            return;
    }
}

fs::path TempFolder::write(std::string_view name, std::string_view content) const
{
    // The name must be relative: joining an absolute path would replace path_ altogether.
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

fs::path TempFolder::folder(std::string_view name) const
{
    const fs::path folder = path_ / name;
    fs::create_directories(folder);
    return folder;
}

fs::path TempFolder::fifo(std::string_view name) const
{
    const fs::path pipe = path_ / name;
    fs::create_directories(pipe.parent_path());
    // Fails when the name is already taken, unlike write, which replaces the content.
    if (::mkfifo(pipe.c_str(), 0644) != 0)
        throw std::runtime_error("cannot make a named pipe");
    return pipe;
}

std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::ranges::sort(names);
    return names;
}

} // namespace testsupport
