#pragma once

namespace ZMedia {

class BaseLog;

// Creates and destroys the elements of a pool.
template <typename T>
class ICacheFactory {
public:
    virtual ~ICacheFactory() = default;
    virtual T *create() = 0;
    virtual void destroy(T *element) = 0;
    virtual void set_log(BaseLog *log) = 0;
};

}  // namespace ZMedia
