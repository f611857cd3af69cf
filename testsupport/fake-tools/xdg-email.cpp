// The desktop's mail composer: it sends nothing; the call is recorded, and its arguments, which may hold
// line feeds, are kept whole in "xdg-email.arguments", each ended by a NUL.

#include "FakeTool.h"

int main(int argc, char** argv)
{
    const fake::Call call = fake::begin(argc, argv);
    std::string kept;
    for (const auto& argument : call.arguments)
        kept.append(argument).push_back('\0');
    fake::write(call.folder / "xdg-email.arguments", kept);
    return 0;
}
