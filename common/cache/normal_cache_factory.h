/*
 * Makes elements with plain new and delete and keeps no record of them, passing each the logger
 * that is set at its creation.
 */
#pragma once

#include "common/cache/i_cache_factory.h"
#include "common/log/atomic_logable.h"

namespace ZMedia {

template <typename T>
class NormalCacheFactory : public ICacheFactory<T>, public AtomicLogable {
public:
    explicit NormalCacheFactory(BaseLog *log) : AtomicLogable(log) {}

    T *create() override { return new T(log_); }
    void destroy(T *element) override { delete element; }
    void set_log(BaseLog *log) override { AtomicLogable::set_log(log); }
};

}  // namespace ZMedia
