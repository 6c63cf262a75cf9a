/*
 * Allocates pool elements with new and remembers their addresses, so that destroy deletes only a
 * pointer found in that set and merely logs any other; one mutex covers the set in both calls.
 */
#pragma once

#include <mutex>
#include <set>

#include "common/cache/i_cache_factory.h"
#include "common/log/base_log.h"
#include "common/log/atomic_logable.h"

namespace ZMedia {

// A factory that destroys only what it created and reports anything else.
template <typename T>
class DebugNormalCacheFactory : public ICacheFactory<T>, public AtomicLogable {
public:
    explicit DebugNormalCacheFactory(BaseLog *log) : AtomicLogable(log) {}

    T *create() override {
        std::lock_guard<std::mutex> lock(mutex_);
        T *element = new T(log_);
        created_.insert(element);
        return element;
    }
    void destroy(T *element) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = created_.find(element);
        if (found == created_.end()) {
            ZLOG(log_, LOG_LEVEL_ERROR, "abnormal cache %p", static_cast<void *>(element));
            return;
        }
        // Once erased, a repeated destroy of the same pointer ends in the error branch above,
        // until create returns that address again.
        created_.erase(found);
        delete element;
    }
    void set_log(BaseLog *log) override { AtomicLogable::set_log(log); }

private:
    std::mutex mutex_;
    std::set<T *> created_;
};

}  // namespace ZMedia
