#pragma once

namespace ZMedia {

template <typename T>
class WrapperReader;

// What a consumer's owner holds: readers are made and returned here.
template <typename T>
class IWrapperMultiQueueReadable {
public:
    virtual ~IWrapperMultiQueueReadable() = default;
    virtual WrapperReader<T> *create_reader() = 0;
    virtual bool recycle_reader(WrapperReader<T> *reader) = 0;
};

}  // namespace ZMedia
