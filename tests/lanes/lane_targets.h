#pragma once
// Runs a test body on each instruction set Highway has compiled that this processor can run,
// forcing each in turn; the portable one-lane fallback is one of them.

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "numeric/lanes/lane_arithmetic.h"

namespace varnosk::lanes {

inline void onEveryTarget(const std::function<void()>& body) {
#if defined(HWY_COMPILE_ONLY_STATIC)
    // A cross build compiles its target's one instruction set, and nothing chooses.
    body();
#else
    const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE(targets.empty());
#if defined(__x86_64__)
    // The fallback (SCALAR, or EMU128 where the compiler builds it), and more than it: the
    // processors that run the tests have SSE4 at least.
    EXPECT_NE(std::find_if(targets.begin(), targets.end(),
                           [](std::int64_t t) { return t == HWY_SCALAR || t == HWY_EMU128; }),
              targets.end());
    EXPECT_GE(targets.size(), 2u);
#endif
    for (const std::int64_t target : targets) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(hwy::TargetName(target));
        EXPECT_EQ(laneTarget(), target);
        body();
    }
    hwy::SetSupportedTargetsForTest(0);
#endif
}

}  // namespace varnosk::lanes
