#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "harmony/notify/payload_budget.h"

namespace ZMedia {

// One report on its way to JS: the code, then the values in JS argument
// order. Texts and byte payloads are copies, since the reporter's buffers are
// valid only during the report. Built on the reporting thread, used and freed
// on the JS thread.
class NotifyVector {
public:
    using Element = std::variant<int32_t, int64_t, float, bool, std::string, std::vector<uint8_t>>;

    explicit NotifyVector(int code) : code_(code) {}

    int code() const { return code_; }
    const std::vector<Element> &elements() const { return elements_; }

    NotifyVector &add_int32(int32_t value) { return add(value); }
    NotifyVector &add_int64(int64_t value) { return add(value); }
    NotifyVector &add_float(float value) { return add(value); }
    NotifyVector &add_bool(bool value) { return add(value); }
    // A null text is sent as "".
    NotifyVector &add_text(const char *text) { return add(std::string(text ? text : "")); }
    NotifyVector &add_string(const std::string &text) { return add(text); }
    NotifyVector &add_bytes(const uint8_t *data, size_t size) {
        return add(data && size ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>());
    }

    // Keeps the payload's share of a budget until the vector is freed.
    void hold(PayloadBudget::Share share) { share_ = std::move(share); }

private:
    template <typename T> NotifyVector &add(T value) {
        elements_.emplace_back(std::move(value));
        return *this;
    }

    int code_;
    std::vector<Element> elements_;
    PayloadBudget::Share share_;
};

// Where a bound player or item hands its reports: the JS callbacks on the
// phone, a recorder in tests and benches. Never blocks.
class IReportSink {
public:
    virtual ~IReportSink() = default;
    virtual bool on_state_changed(int state) = 0;
    virtual bool on_notify(std::unique_ptr<NotifyVector> vector) = 0;
    // Later reports are refused; the ones already handed over still arrive.
    virtual void release() = 0;
};

}  // namespace ZMedia
