// The tool that signals processes by name: it signals nothing; the call is recorded and it exits 0.

#include "FakeTool.h"

int main(int argc, char** argv)
{
    fake::begin(argc, argv);
    return 0;
}
