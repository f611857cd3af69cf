// The package tool over a folder of receipts. "--pkgs" prints the file "pkgs" as it is; for a package
// identifier, "--pkg-info-plist" prints "<identifier>.plist" and "--files" prints "<identifier>.files"
// as they are, so a test can hand out any bytes. A package without its file is unknown, as to the
// real tool.

#include "FakeTool.h"

int main(int argc, char** argv)
{
    const auto call = fake::begin(argc, argv);
    const auto& arguments = call.arguments;
    if (arguments.size() == 1 && arguments[0] == "--pkgs") {
        fake::print(stdout, fake::read(call.folder / "pkgs").value_or(""));
        return 0;
    }
    if (arguments.size() == 2 && (arguments[0] == "--pkg-info-plist" || arguments[0] == "--files")) {
        const auto ending = arguments[0] == "--files" ? ".files" : ".plist";
        if (const auto content = fake::read(call.folder / (arguments[1] + ending))) {
            fake::print(stdout, *content);
            return 0;
        }
        fake::print(stderr, "No receipt for '" + arguments[1] + "' found at '/'.\n");
        return 1;
    }
    fake::print(stderr, "usage: pkgutil [options] [commands]\n");
    return 2;
}
