// The desktop's opener: the call is recorded and it exits 0. It opens nothing, unless its folder holds
// a file "forward" naming a program, one argument a line after it: a URL of the application's own
// scheme is then handed to that program after those arguments, as the desktop hands it to the
// application that claims the scheme.

#include "FakeTool.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    const fake::Call call = fake::begin(argc, argv);
    const auto forward = fake::lines(call.folder / "forward");
    if (forward.empty() || call.arguments.size() != 1 || !call.arguments.front().starts_with("harrowly-uninstall:"))
        return 0;
    std::vector<std::string> given = forward;
    given.push_back(call.arguments.front());
    std::vector<char*> arguments;
    for (auto& argument : given)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    ::execv(given.front().c_str(), arguments.data());
    return 1;
}
