#pragma once

#include "common/cache/i_cache_factory.h"
#include "common/log/logable.h"

namespace ZMedia {

template <typename T>
class NormalCacheFactory : public ICacheFactory<T>, public Logable {
public:
    explicit NormalCacheFactory(BaseLog *log) : Logable(log) {}

    T *create() override { return new T(log_); }
    void destroy(T *element) override { delete element; }
    void set_log(BaseLog *log) override { log_ = log; }
};

}  // namespace ZMedia
