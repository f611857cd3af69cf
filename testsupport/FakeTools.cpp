/*
 * Links prebuilt fake tools into a test's folder and reads back the calls recorded there.
 */
#include "testsupport/FakeTools.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::string installFakeTool(std::string_view name, const std::filesystem::path& folder)
{
    const std::filesystem::path built = std::filesystem::path(UNINSTALL_FAKE_TOOLS) / name;
    // Checked first because a link to a missing file would be created without complaint.
    if (!std::filesystem::exists(built))
        throw std::runtime_error("no fake tool " + built.string());
    const auto link = folder / name;
    std::filesystem::create_directories(folder);
    // Throws when the name is already taken in the folder.
    std::filesystem::create_symlink(built, link);
    return link.string();
}

std::vector<std::string> fakeToolCalls(const std::filesystem::path& folder)
{
    std::vector<std::string> calls;
    // With no such file yet, the list is empty.
    std::ifstream in(folder / "calls");
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    return calls;
}

} // namespace testsupport
