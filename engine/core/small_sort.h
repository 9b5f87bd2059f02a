#pragma once
// A stable sort for short ranges sorted every frame (cameras, UI lists): insertion sort, so
// no scratch buffer is allocated as std::stable_sort does.

#include <iterator>
#include <utility>

namespace hex {

template <typename It, typename Less>
void SmallStableSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

}  // namespace hex
