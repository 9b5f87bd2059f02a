// The haptics device stand-in: what it records, what it traces, and that a record belongs to
// one runtime.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/sdk/haptics.h"
#include "support/trace_capture.h"

namespace hex {
namespace {

TEST(HapticsTest, RecordsAndTracesEveryRequestInOrderUntilCleared) {
    testing::TraceCapture trace;
    Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
    EXPECT_TRUE(Haptics::Requests().empty());

    Haptics::Haptic(HapticTypes::SoftImpact, false, true);
    Haptics::Vibrate();
    Haptics::Haptic(HapticTypes::Selection, true, false, 2);
    const std::vector<HapticRequest> expected = {
        {.kind = HapticRequest::Kind::Pattern, .type = HapticTypes::SoftImpact, .allowVibrationOnLegacyDevices = true},
        {.kind = HapticRequest::Kind::Vibrate},
        {.kind = HapticRequest::Kind::Pattern, .type = HapticTypes::Selection, .defaultToRegularVibrate = true, .controllerIndex = 2},
    };
    EXPECT_EQ(Haptics::Requests(), expected);

    std::vector<std::string> lines;
    for (const auto& line : trace.Lines()) {
        const std::string event = line["event"];
        if (event == "haptic.vibrate") lines.push_back(event);
        if (event != "haptic.play") continue;
        lines.push_back(event + " " + line["type"].get<std::string>() + " " +
                        std::to_string(line["defaultToRegularVibrate"].get<bool>()) + " " +
                        std::to_string(line["allowVibrationOnLegacyDevices"].get<bool>()) + " " +
                        std::to_string(line["controllerIndex"].get<int>()));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"haptic.play SoftImpact 0 1 -1", "haptic.vibrate", "haptic.play Selection 1 0 2"}));

    Haptics::Clear();
    EXPECT_TRUE(Haptics::Requests().empty());
    Haptics::Haptic(HapticTypes::HeavyImpact, false, true);
    EXPECT_EQ(Haptics::Requests().size(), 1u);
}

// A second runtime in the same process (the next test, a restart) starts with nothing recorded,
// and with no runtime at all there is nothing to read.
TEST(HapticsTest, EachRuntimeStartsWithAnEmptyRecord) {
    {
        Runtime first(RuntimeConfig{.seed = 1, .seeded = true});
        Haptics::Vibrate();
        EXPECT_EQ(Haptics::Requests().size(), 1u);
    }
    EXPECT_TRUE(Haptics::Requests().empty());
    Haptics::Clear();
    Runtime second(RuntimeConfig{.seed = 1, .seeded = true});
    EXPECT_TRUE(Haptics::Requests().empty());
}

}  // namespace
}  // namespace hex
