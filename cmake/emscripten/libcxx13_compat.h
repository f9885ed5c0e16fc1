// Put before every translation unit of the web build (cmake/emscripten.cmake). The C++ library
// of Debian's emscripten 3.1.6 is libc++ 13, which lacks two C++20 functions that the core uses:
// std::bit_cast (its compiler, Clang 14, has the built-in that later libraries implement it
// with) and std::lexicographical_compare_three_way. Later libraries have both, and there this
// header adds nothing.
#pragma once

#ifdef __cplusplus
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <compare>
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

template <class Iterator1, class Iterator2>
constexpr auto lexicographical_compare_three_way(Iterator1 first1, Iterator1 last1,
                                                 Iterator2 first2, Iterator2 last2)
    -> decltype(*first1 <=> *first2) {
    for (; first1 != last1 && first2 != last2; ++first1, ++first2) {
        if (const auto order = *first1 <=> *first2; order != 0) {
            return order;
        }
    }
    return first1 != last1   ? strong_ordering::greater
           : first2 != last2 ? strong_ordering::less
                             : strong_ordering::equal;
}

}  // namespace std
#endif
#endif
