// The program ends only once the background jobs its models started have ended: a job still running at
// the exit would read the tables the exit frees.
#include "Uninstall/model/executor/Task.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class ModelJobsDrain final : public testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_TRUE(uninstall::Task::waitForAll(std::chrono::seconds(60))) << "a background job never ended";
    }
};

[[maybe_unused]] testing::Environment* const modelJobsDrain = testing::AddGlobalTestEnvironment(new ModelJobsDrain);

} // namespace
