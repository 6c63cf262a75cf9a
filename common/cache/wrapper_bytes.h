#pragma once

#include <type_traits>
#include <utility>

namespace ZMedia {

// The byte size a queue counts for an element: its bytes() when it has one
// (packets, audio blocks), 0 otherwise (decoded video frames).
template <typename T, typename = void>
struct HasWrapperBytes : std::false_type {};
template <typename T>
struct HasWrapperBytes<T, std::void_t<decltype(std::declval<T &>().bytes())>> : std::true_type {};

template <typename T>
long wrapper_bytes(T *element) {
    if constexpr (HasWrapperBytes<T>::value)
        return static_cast<long>(element->bytes());
    else
        return 0;
}

}  // namespace ZMedia
