// The rules that act on the model run on the model's main thread: the test program's own thread is that
// thread, and its home folder is a fresh one, so that nothing a test writes lands in the user's.
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    platform::thread::markMain();
    testsupport::TempFolder home;
    ::setenv("HOME", home.string().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
