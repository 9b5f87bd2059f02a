#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose; keep their expected warnings off the console.
    hex::Log::SetMinimumLevel(hex::LogLevel::Error);
    return RUN_ALL_TESTS();
}
