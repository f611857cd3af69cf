#pragma once

// What the fake tools share. A test puts a link named like the tool into a folder of its own and
// starts the tool through it: the folder of the link, as the tool's first argument names it, holds
// the fake's state, and every call is recorded there, one line in "calls" per call: the tool's name
// and its arguments, separated by spaces.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fake {

struct Call {
    std::filesystem::path folder;
    std::string tool;
    std::vector<std::string> arguments;
};

/// Reads the call and records it in "calls" with one write, so calls made at once do not interleave.
inline Call begin(int argc, char** argv)
{
    const std::filesystem::path self(argv[0]);
    Call call{self.parent_path(), self.filename().string(), {argv + 1, argv + argc}};
    std::string line = call.tool;
    for (const auto& argument : call.arguments)
        line += " " + argument;
    line += "\n";
    const int fd = ::open((call.folder / "calls").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    }
    return call;
}

/// A file's whole content; nothing when it cannot be read.
inline std::optional<std::string> read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The lines of a file without their line feeds; empty when it cannot be read.
inline std::vector<std::string> lines(const std::filesystem::path& file)
{
    std::vector<std::string> result;
    std::istringstream in(read(file).value_or(""));
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

/// Replaces a file's content by way of a new file renamed over it.
inline void write(const std::filesystem::path& file, const std::string& content)
{
    const auto fresh = file.string() + ".new";
    std::ofstream(fresh, std::ios::binary) << content;
    std::filesystem::rename(fresh, file);
}

inline void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

} // namespace fake
