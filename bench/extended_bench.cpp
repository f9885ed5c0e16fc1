// Each operation of the software extended type beside the x87's, in a dependent chain: every
// result is the next operand, so the time is the operation's latency, which is what a
// computation of ours waits for. Two forms of the chain: kept in registers, where the x87
// needs no memory at all (its best case), and passed through memory after each operation, as
// values are between calls and across the ABI, which passes long double on the stack.
// bench/run pairs each software benchmark with its x87 one.

#include <benchmark/benchmark.h>

#include <type_traits>

#include "numeric/software_extended.h"
#include "numeric/x87_extended.h"

namespace {

using varnosk::SoftwareExtended;

constexpr int chainLength = 64;

// The value stays where it is, and the compiler cannot see through the operations.
template <typename T>
void keepInRegister(T& x) {
    if constexpr (std::is_class_v<T>) {
        __asm__ volatile("" : "+r"(x));
    } else {
        __asm__ volatile("" : "+t"(x));  // the top of the x87 stack
    }
}

template <typename T>
void keepInMemory(T& x) {
    __asm__ volatile("" : "+m"(x));
}

template <typename T>
T operand(long double x) {
    if constexpr (std::is_same_v<T, long double>) {
        return x;
    } else {
        return SoftwareExtended::fromBits(varnosk::bitsOf(x));
    }
}

// x = step(x, y), chainLength times an iteration; the rate is per operation.
template <typename T, bool inMemory, typename Step>
void chain(benchmark::State& state, long double start, long double other, Step step) {
    T x = operand<T>(start);
    T y = operand<T>(other);
    keepInMemory(y);
    for (auto _ : state) {
        for (int i = 0; i < chainLength; ++i) {
            x = step(x, y);
            if constexpr (inMemory) {
                keepInMemory(x);
            } else {
                keepInRegister(x);
            }
        }
    }
    // A copy leaves the chain: taking x's own address would keep it in memory all along.
    T result = x;
    benchmark::DoNotOptimize(result);
    state.SetItemsProcessed(state.iterations() * chainLength);
}

template <typename T>
T squareRootOf(T x) {
    if constexpr (std::is_same_v<T, long double>) {
        return __builtin_sqrtl(x);
    } else {
        return x.squareRoot();
    }
}

// The operands keep the chains among ordinary numbers for billions of steps: sums and products
// drift slowly, and sqrt(x) + 1 settles near 2.618.
template <typename T, bool inMemory>
void add(benchmark::State& state) {
    chain<T, inMemory>(state, 1.5L, 1.0000001L, [](T a, T b) { return a + b; });
}
template <typename T, bool inMemory>
void subtract(benchmark::State& state) {
    chain<T, inMemory>(state, 1e9L, 0.9999999L, [](T a, T b) { return a - b; });
}
template <typename T, bool inMemory>
void multiply(benchmark::State& state) {
    chain<T, inMemory>(state, 1.5L, 1.0000001L, [](T a, T b) { return a * b; });
}
template <typename T, bool inMemory>
void divide(benchmark::State& state) {
    chain<T, inMemory>(state, 1.5L, 1.0000001L, [](T a, T b) { return a / b; });
}
template <typename T, bool inMemory>
void squareRootPlusOne(benchmark::State& state) {
    chain<T, inMemory>(state, 2.0L, 1.0L, [](T a, T b) { return squareRootOf(a) + b; });
}

BENCHMARK(add<long double, false>)->Name("BM_X87Add");
BENCHMARK(add<SoftwareExtended, false>)->Name("BM_SoftwareAdd");
BENCHMARK(subtract<long double, false>)->Name("BM_X87Subtract");
BENCHMARK(subtract<SoftwareExtended, false>)->Name("BM_SoftwareSubtract");
BENCHMARK(multiply<long double, false>)->Name("BM_X87Multiply");
BENCHMARK(multiply<SoftwareExtended, false>)->Name("BM_SoftwareMultiply");
BENCHMARK(divide<long double, false>)->Name("BM_X87Divide");
BENCHMARK(divide<SoftwareExtended, false>)->Name("BM_SoftwareDivide");
BENCHMARK(squareRootPlusOne<long double, false>)->Name("BM_X87SquareRoot");
BENCHMARK(squareRootPlusOne<SoftwareExtended, false>)->Name("BM_SoftwareSquareRoot");
BENCHMARK(add<long double, true>)->Name("BM_X87AddInMemory");
BENCHMARK(add<SoftwareExtended, true>)->Name("BM_SoftwareAddInMemory");
BENCHMARK(multiply<long double, true>)->Name("BM_X87MultiplyInMemory");
BENCHMARK(multiply<SoftwareExtended, true>)->Name("BM_SoftwareMultiplyInMemory");
BENCHMARK(divide<long double, true>)->Name("BM_X87DivideInMemory");
BENCHMARK(divide<SoftwareExtended, true>)->Name("BM_SoftwareDivideInMemory");
BENCHMARK(squareRootPlusOne<long double, true>)->Name("BM_X87SquareRootInMemory");
BENCHMARK(squareRootPlusOne<SoftwareExtended, true>)->Name("BM_SoftwareSquareRootInMemory");

}  // namespace

BENCHMARK_MAIN();
