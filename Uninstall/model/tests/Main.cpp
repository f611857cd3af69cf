// The model's state lives on the main thread: the test program's own thread is that thread, and its
// home folder is a fresh one, so that nothing a test writes lands in the user's. A death test's child
// started again keeps the home folder of the run that started it. The program ends only once the
// background jobs its models started have ended: a job still running at the exit would read the tables
// the exit frees.
#include "Uninstall/model/executor/Task.h"
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

int main(int argc, char** argv)
{
    platform::thread::markMain();
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild = deathTestChild || std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test");
    std::unique_ptr<testsupport::TempFolder> home;
    if (!deathTestChild) {
        home = std::make_unique<testsupport::TempFolder>();
        ::setenv("HOME", home->string().c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!uninstall::Task::waitForAll(std::chrono::seconds(60))) {
        std::fprintf(stderr, "a background job never ended\n");
        return 1;
    }
    return result;
}
