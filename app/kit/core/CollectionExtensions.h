/*
 * Offers searching, random picking, shuffling and emptiness tests over collections passed by
 * pointer, where null means there is no collection. The work is done once, in the detail
 * templates. ArrayExtensions and ListExtensions forward to them and differ in the ranges they
 * admit: contiguous storage for the first, random access for the second. Results are returned as
 * element values, not as references or iterators into the collection.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

#include "Engine/Random.h"

namespace FelsorSDK::Collections::Extensions {

namespace detail {

// The value type rather than the reference type: for std::vector<bool> this is bool, not its
// proxy.
template <class C> using Element = std::ranges::range_value_t<C>;

// Elements that can be "none": raw pointers, engine handles, shared pointers.
template <class T>
concept Nullable = std::is_constructible_v<T, std::nullptr_t>;

// From {1, 3, 5}, a match for "over 2" gives 3, and one for "over 9" falls back to 5. The caller
// cannot tell a fallback from a real match on the last element.
template <class C, class Match> Element<C> FindOrLast(const C* collection, Match&& match) {
    if (!collection || std::ranges::empty(*collection)) return Element<C>{};
    for (const auto& item : *collection)
        if (match(item)) return item;
    // Stepping back from the end needs at least one element, which the test at the top ensures.
    return *std::ranges::prev(std::ranges::end(*collection));
}

// A missing collection, an empty one and one without a match all give null. The result is built
// from nullptr, which is why the public wrappers demand a Nullable element.
template <class C, class Match> Element<C> FindOrNull(const C* collection, Match&& match) {
    if (collection)
        for (const auto& item : *collection)
            if (match(item)) return item;
    return Element<C>(nullptr);
}

template <class C> Element<C> PickRandomOrNull(const C* collection) {
    if (!collection || std::ranges::empty(*collection)) return Element<C>{};
    const int count = static_cast<int>(std::ranges::size(*collection));
    // Relies on Range leaving out its upper bound: with 3 elements the index must be 0, 1 or 2.
    return std::ranges::begin(*collection)[Engine::Random::Range(0, count)];
}

// Shuffles in place by settling one position per round. Position i swaps with one drawn from i
// onwards, so positions before i are not touched again. With 4 elements, round 1 draws from 1 to
// 3, and the last round can only swap the element with itself.
template <class C> void Shuffle(C* collection) {
    if (!collection) return;
    const int count = static_cast<int>(std::ranges::size(*collection));
    // With fewer than two elements there is nothing to reorder, and no random number is drawn.
    if (count < 2) return;
    auto first = std::ranges::begin(*collection);
    for (int i = 0; i < count; ++i) {
        const int j = Engine::Random::Range(i, count);
        std::ranges::iter_swap(first + i, first + j);
    }
}

template <class C> bool IsEmpty(const C* collection) {
    return !collection || std::ranges::empty(*collection);
}

} // namespace detail

// Conveniences over arrays (contiguous collections). A null pointer is a missing array.
class ArrayExtensions {
public:
    // Holds static functions only, so no object of it can be made.
    ArrayExtensions() = delete;

    // The first match, else the last element; the default value for a missing or empty array.
    template <std::ranges::contiguous_range A, class Match>
    static detail::Element<A> FindOrLast(const A* array, Match&& match) {
        return detail::FindOrLast(array, std::forward<Match>(match));
    }
    // The first match, or null.
    template <std::ranges::contiguous_range A, class Match>
    requires detail::Nullable<detail::Element<A>>
    static detail::Element<A> FindOrNull(const A* array, Match&& match) {
        return detail::FindOrNull(array, std::forward<Match>(match));
    }
    // Nullable is not required here: an empty array of pointers gives null, but one of int gives
    // 0, which may also be a real element.
    template <std::ranges::contiguous_range A> static detail::Element<A> PickRandomOrNull(const A* array) {
        return detail::PickRandomOrNull(array);
    }
    template <std::ranges::contiguous_range A> static void Shuffle(A* array) { detail::Shuffle(array); }
    template <std::ranges::contiguous_range A> static bool IsEmpty(const A* array) {
        return detail::IsEmpty(array);
    }
    // False for a null pointer, so one test covers both a missing and an empty array.
    template <std::ranges::contiguous_range A> static bool NotEmpty(const A* array) {
        return !detail::IsEmpty(array);
    }
};

// The same conveniences over indexed lists. A null pointer is a missing list.
class ListExtensions {
public:
    ListExtensions() = delete;

    // Random access also admits containers that are not contiguous, such as std::deque, which
    // ArrayExtensions turns down. A std::list fits neither.
    template <std::ranges::random_access_range L, class Match>
    static detail::Element<L> FindOrLast(const L* list, Match&& match) {
        return detail::FindOrLast(list, std::forward<Match>(match));
    }
    template <std::ranges::random_access_range L, class Match>
    requires detail::Nullable<detail::Element<L>>
    static detail::Element<L> FindOrNull(const L* list, Match&& match) {
        return detail::FindOrNull(list, std::forward<Match>(match));
    }
    template <std::ranges::random_access_range L> static detail::Element<L> PickRandomOrNull(const L* list) {
        return detail::PickRandomOrNull(list);
    }
    // Reorders the caller's own list, hence the pointer to non-const.
    template <std::ranges::random_access_range L> static void Shuffle(L* list) { detail::Shuffle(list); }
    template <std::ranges::random_access_range L> static bool IsEmpty(const L* list) {
        return detail::IsEmpty(list);
    }
    template <std::ranges::random_access_range L> static bool NotEmpty(const L* list) {
        return !detail::IsEmpty(list);
    }
};

} // namespace FelsorSDK::Collections::Extensions
