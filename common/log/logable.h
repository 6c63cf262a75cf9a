#pragma once

namespace ZMedia {

class BaseLog;

// Mix-in through which an object reaches its (non-owned) logger.
class Logable {
public:
    explicit Logable(BaseLog *log) : log_(log) {}
    Logable(const Logable &other) = default;
    Logable &operator=(const Logable &other) = default;
    virtual ~Logable() = default;

protected:
    BaseLog *log_;
};

}  // namespace ZMedia
