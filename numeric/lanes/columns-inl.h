// Arrays computed a vector at a time, read from their columns and written back in place; the
// last, partial vector is computed like the others on copies padded with values that compute in
// range. Included once per Highway target.

#if defined(VARNOSK_NUMERIC_LANES_COLUMNS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_COLUMNS_INL_H_
#undef VARNOSK_NUMERIC_LANES_COLUMNS_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_COLUMNS_INL_H_
#endif

#include <hwy/highway.h>

#include <array>
#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// compute(inputs, outputs, undecided) takes one vector from each input column (an array of
// inputCount vectors) and gives one for each output column (outputCount), flagging in `undecided`
// the elements it leaves to the scalar path; a null input column reads as its padding value.
template <std::size_t inputCount, std::size_t outputCount, class D, class Compute>
void overColumns(D d, const std::array<const double*, inputCount>& inputs,
                 const std::array<double, inputCount>& padding,
                 const std::array<double*, outputCount>& outputs, std::uint8_t* undecided,
                 std::size_t count, Compute compute) {
    using V = hn::Vec<D>;
    constexpr std::size_t most = HWY_MAX_BYTES / sizeof(double);
    alignas(64) double in[inputCount][most];
    alignas(64) double out[outputCount + 1][most];
    const std::size_t lanes = hn::Lanes(d);
    for (std::size_t start = 0; start < count; start += lanes) {
        const std::size_t here = count - start < lanes ? count - start : lanes;
        const bool whole = here == lanes;
        // Plain arrays: std::array's members would be compiled outside this target's options.
        V vectors[inputCount];
        for (std::size_t column = 0; column < inputCount; ++column) {
            if (whole && inputs[column] != nullptr) {
                vectors[column] = hn::LoadU(d, inputs[column] + start);
                continue;
            }
            for (std::size_t i = 0; i < lanes; ++i) {
                const bool present = i < here && inputs[column] != nullptr;
                in[column][i] = present ? inputs[column][start + i] : padding[column];
            }
            vectors[column] = hn::Load(d, in[column]);
        }
        V results[outputCount];
        auto flagged = hn::FirstN(d, 0);
        compute(vectors, results, flagged);
        for (std::size_t column = 0; column < outputCount; ++column) {
            if (whole) {
                hn::StoreU(results[column], d, outputs[column] + start);
            } else {
                hn::Store(results[column], d, out[column]);
                for (std::size_t i = 0; i < here; ++i) {
                    outputs[column][start + i] = out[column][i];
                }
            }
        }
        hn::Store(hn::IfThenElseZero(flagged, hn::Set(d, 1.0)), d, out[outputCount]);
        for (std::size_t i = 0; i < here; ++i) {
            undecided[start + i] = out[outputCount][i] != 0.0 ? 1 : 0;
        }
    }
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
