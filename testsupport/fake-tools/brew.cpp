// Homebrew: "info --cask --json=v2 --installed", "outdated --cask --greedy --json=v2" and
// "upgrade --cask <token> --yes" print the file "info", "outdated" or "upgrade" of its folder (nothing
// when there is none) and exit with the number in "info.status", "outdated.status" or
// "upgrade.status" (0 when there is none). Each call also records HOMEBREW_NO_AUTO_UPDATE's value in
// "environment", one line a call. Anything else is a usage error.

#include "FakeTool.h"

#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const auto call = fake::begin(argc, argv);
    const auto& arguments = call.arguments;
    const char* autoUpdate = std::getenv("HOMEBREW_NO_AUTO_UPDATE");
    {
        const auto file = call.folder / "environment";
        fake::write(file, fake::read(file).value_or("") + (autoUpdate ? autoUpdate : "-") + "\n");
    }
    std::string question;
    if (arguments == std::vector<std::string>{"info", "--cask", "--json=v2", "--installed"})
        question = "info";
    else if (arguments == std::vector<std::string>{"outdated", "--cask", "--greedy", "--json=v2"})
        question = "outdated";
    else if (arguments.size() == 4 && arguments[0] == "upgrade" && arguments[1] == "--cask" && arguments[3] == "--yes")
        question = "upgrade";
    else {
        fake::print(stderr, "Error: Unknown command\n");
        return 1;
    }
    fake::print(stdout, fake::read(call.folder / question).value_or(""));
    return std::atoi(fake::read(call.folder / (question + ".status")).value_or("0").c_str());
}
