#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace ZMedia {

// One value of a notification, tagged with its type so that a listener can
// never read it with another width.
class NotifyValue {
public:
    enum Kind : uint8_t { KIND_NONE, KIND_INT, KIND_INT64, KIND_DOUBLE, KIND_STRING, KIND_POINTER };

    NotifyValue() = default;

    template <typename V, std::enable_if_t<std::is_integral_v<V> || std::is_enum_v<V>, int> = 0>
    NotifyValue(V value) {
        if constexpr (sizeof(V) <= sizeof(int32_t)) {
            kind_ = KIND_INT;
            int_ = static_cast<int32_t>(value);
        } else {
            kind_ = KIND_INT64;
            int64_ = static_cast<int64_t>(value);
        }
    }
    template <typename V, std::enable_if_t<std::is_floating_point_v<V>, int> = 0>
    NotifyValue(V value) : kind_(KIND_DOUBLE), double_(static_cast<double>(value)) {}
    NotifyValue(const char *text) : kind_(KIND_STRING), string_(text) {}
    NotifyValue(char *text) : kind_(KIND_STRING), string_(text) {}
    NotifyValue(std::nullptr_t) : kind_(KIND_POINTER) {}
    template <typename P>
    NotifyValue(P *pointer)
        : kind_(KIND_POINTER), pointer_(const_cast<std::remove_cv_t<P> *>(pointer)),
          pointer_type_(&typeid(std::remove_cv_t<P>)) {}

    Kind kind() const { return kind_; }

    // Each getter returns the value only when it was sent with that type; an
    // int also reads as int64. Anything else gives 0 or null, and a wrong type
    // (not an absent value) stops debug builds.
    int32_t as_int() const { return is(KIND_INT) ? int_ : 0; }
    int64_t as_int64() const {
        if (kind_ == KIND_INT)
            return int_;
        return is(KIND_INT64) ? int64_ : 0;
    }
    double as_double() const { return is(KIND_DOUBLE) ? double_ : 0.0; }
    const char *as_string() const { return is(KIND_STRING) ? string_ : nullptr; }
    template <typename P>
    P *as_pointer() const {
        if (!is(KIND_POINTER) || !pointer_)
            return nullptr;
        bool same = *pointer_type_ == typeid(std::remove_cv_t<P>);
        assert(same && "notification pointer read as another type");
        return same ? static_cast<P *>(pointer_) : nullptr;
    }

private:
    bool is(Kind wanted) const {
        assert((kind_ == wanted || kind_ == KIND_NONE) && "notification value read with the wrong type");
        return kind_ == wanted;
    }

    Kind kind_ = KIND_NONE;
    union {
        int32_t int_;
        int64_t int64_;
        double double_;
        const char *string_;
        void *pointer_ = nullptr;
    };
    const std::type_info *pointer_type_ = nullptr;
};

// The values of one notification, in the order the code's table gives them.
// Strings and pointers are valid only during the listener call.
class NotifyArgs {
public:
    static constexpr int MAX_VALUES = 8;

    template <typename... Vs>
    explicit NotifyArgs(const Vs &...values) : values_{NotifyValue(values)...}, size_(sizeof...(Vs)) {
        static_assert(sizeof...(Vs) <= MAX_VALUES, "too many notification values");
    }

    int size() const { return size_; }
    // An index past the values reads as an empty value (0 or null).
    const NotifyValue &operator[](int index) const {
        static const NotifyValue none;
        return index >= 0 && index < size_ ? values_[index] : none;
    }

    int32_t get_int(int index) const { return (*this)[index].as_int(); }
    int64_t get_int64(int index) const { return (*this)[index].as_int64(); }
    double get_double(int index) const { return (*this)[index].as_double(); }
    const char *get_string(int index) const { return (*this)[index].as_string(); }
    template <typename P>
    P *get_pointer(int index) const {
        return (*this)[index].template as_pointer<P>();
    }

private:
    std::array<NotifyValue, MAX_VALUES> values_;
    int size_;
};

}  // namespace ZMedia
