// The desktop's opener: it opens nothing; the call is recorded and it exits 0.

#include "FakeTool.h"

int main(int argc, char** argv)
{
    fake::begin(argc, argv);
    return 0;
}
