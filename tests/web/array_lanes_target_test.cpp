// Which lanes the web build's array path computes in: Highway's portable 128-bit target, two
// doubles a vector, which the compiler maps onto SIMD128. Its WASM target has no doubles, and
// with no fused multiply-add the exact products must take Dekker's split; a change of Highway or
// of the build's flags that picked another target would fail here, before any result differed.

#include <gtest/gtest.h>
#include <hwy/highway.h>

#include "numeric/lanes/lane_arithmetic.h"

namespace {

static_assert(HWY_STATIC_TARGET == HWY_EMU128);
static_assert(HWY_HAVE_FLOAT64 == 1);
static_assert(HWY_NATIVE_FMA == 0);
#if !defined(__wasm_simd128__)
#error "the web build compiles with SIMD128"
#endif

TEST(WebArrayLanes, ComputeOnThePortableTargetTwoDoublesAVector) {
    EXPECT_EQ(varnosk::lanes::laneTarget(), HWY_EMU128);
    EXPECT_EQ(hwy::HWY_NAMESPACE::Lanes(hwy::HWY_NAMESPACE::ScalableTag<double>()), 2u);
}

}  // namespace
