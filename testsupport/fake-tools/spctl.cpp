// The assessment tool: "--assess --type execute <app>" exits with the number in the file "status" of
// its folder (0, accepted, when there is none) and prints the app's path with the verdict.

#include "FakeTool.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const auto call = fake::begin(argc, argv);
    const auto& arguments = call.arguments;
    if (arguments.size() != 4 || arguments[0] != "--assess" || arguments[1] != "--type" || arguments[2] != "execute") {
        fake::print(stderr, "usage: spctl --assess --type execute <path>\n");
        return 2;
    }
    const int status = std::atoi(fake::read(call.folder / "status").value_or("0").c_str());
    fake::print(stderr, arguments[3] + (status == 0 ? ": accepted\n" : ": rejected\n"));
    return status;
}
