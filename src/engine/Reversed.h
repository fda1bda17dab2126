#pragma once
// reversed(c): a range-for over a container from its last element to its first.
// (std::views::reverse is missing from the standard library of the browser build.)
#include <iterator>

namespace xiyou {

template <class Container>
struct ReversedRange {
    Container& c;
    auto begin() const { return std::rbegin(c); }
    auto end() const { return std::rend(c); }
};

template <class Container>
ReversedRange<Container> reversed(Container& c) {
    return {c};
}

}  // namespace xiyou
