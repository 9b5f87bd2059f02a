// The engine log: switching it off (as the game does at start) silences informational lines
// only; warnings and errors, such as a failed save, still reach stderr, and the trace keeps
// every line.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/store_support.h"

namespace hex {
namespace {

struct LogCase {
    LogLevel level;
    bool enabled;
    bool printed;
};

// Restores the process-wide switches the tests change.
class LogTest : public ::testing::Test {
protected:
    ~LogTest() override {
        Log::SetEnabled(true);
        Log::SetMinimumLevel(LogLevel::Error);  // as tests/main.cpp sets it
    }
};

TEST_F(LogTest, SwitchingOffSilencesOnlyInformationalLines) {
    const std::vector<LogCase> cases = {
        {LogLevel::Info, true, true},     {LogLevel::Warning, true, true},
        {LogLevel::Error, true, true},    {LogLevel::Info, false, false},
        {LogLevel::Warning, false, true}, {LogLevel::Error, false, true},
    };
    Log::SetMinimumLevel(LogLevel::Info);
    for (const LogCase& c : cases) {
        Log::SetEnabled(c.enabled);
        ::testing::internal::CaptureStderr();
        Log::Write(c.level, "the save failed");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(!printed.empty(), c.printed) << static_cast<int>(c.level) << " enabled=" << c.enabled;
        if (c.printed) {
            EXPECT_NE(printed.find("the save failed\n"), std::string::npos) << printed;
        }
    }
}

TEST_F(LogTest, MinimumLevelStillAppliesAndTheTraceKeepsEveryLine) {
    testing::ScratchFolder folder;
    testing::TraceCapture trace(folder.Path() / "trace.jsonl");
    Log::SetEnabled(false);
    Log::SetMinimumLevel(LogLevel::Error);
    ::testing::internal::CaptureStderr();
    Log::Info("info");
    Log::Warning("warning");
    Log::Error("error");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "hexdrop: error: error\n");
    std::vector<std::string> traced;
    for (const auto& line : trace.Stop()) traced.push_back(line["level"].get<std::string>());
    EXPECT_EQ(traced, (std::vector<std::string>{"info", "warning", "error"}));
}

}  // namespace
}  // namespace hex
