/*
 * Carries state changes and notifications from the player's threads to JS callbacks. A report
 * enters through on_state_changed() or on_notify(), is queued as a bare pointer on one of two
 * thread-safe functions, and comes out on the JS thread in a *_call_js function. From there a
 * state becomes one int argument, while a notify vector is looked up in the JS table, checked
 * against its entry and spread into arguments. A state travels inside the pointer itself; a vector
 * is a heap object whose ownership moves with the pointer.
 */
#include "harmony/ts_caller.h"

#include <cstdint>
#include <string>
#include <vector>

#include "harmony/module_log.h"
#include "harmony/notify/notify_js_table.h"

namespace ZMedia {

namespace {

// The int is stored in the pointer's own bits, so nothing is allocated and a dropped report leaks
// nothing. State 0 becomes a null pointer, which is why call_state() doesn't treat null data as
// missing.
void *state_data(int state) { return reinterpret_cast<void *>(static_cast<intptr_t>(state)); }
int state_of(void *data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// What a thrown value says about itself.
std::string describe(napi_env env, napi_value error) {
    // Prefers the message of an object and falls back to the value itself: an Error with message
    // "boom" gives "boom", a thrown 42 gives "42".
    napi_value text = nullptr;
    napi_valuetype type = napi_undefined;
    napi_typeof(env, error, &type);
    if (type == napi_object) {
        napi_value message = nullptr;
        bool has = false;
        if (napi_has_named_property(env, error, "message", &has) == napi_ok && has)
            napi_get_named_property(env, error, "message", &message);
        if (message && napi_coerce_to_string(env, message, &text) != napi_ok)
            text = nullptr;
    }
    // Conversion can run JS or fail, for example on a symbol or a throwing toString. The exception
    // this leaves pending is cleared, or later calls into the environment would fail.
    if (!text && napi_coerce_to_string(env, error, &text) != napi_ok) {
        napi_value ignored = nullptr;
        napi_get_and_clear_last_exception(env, &ignored);
        return "(unprintable)";
    }
    std::string result;
    size_t length = 0;
    // The first call gives the length without the terminator, the second writes the text. Passing
    // length + 1 leaves room for the terminator, which lands on the string's own end null.
    if (napi_get_value_string_utf8(env, text, nullptr, 0, &length) == napi_ok) {
        result.resize(length);
        napi_get_value_string_utf8(env, text, result.data(), length + 1, &length);
    }
    return result;
}

// Calls a JS callback; a throw is cleared and logged, so it neither reaches
// node's uncaught-exception handling nor stops later reports.
void call_function(napi_env env, napi_value function, size_t argc, const napi_value *argv,
                   const char *what, int code) {
    napi_value receiver = nullptr;
    napi_get_undefined(env, &receiver);
    napi_value result = nullptr;
    napi_call_function(env, receiver, function, argc, argv, &result);
    // A throw is detected by the pending exception, not by the call's status, so a call that fails
    // without one returns quietly.
    bool pending = false;
    if (napi_is_exception_pending(env, &pending) != napi_ok || !pending)
        return;
    napi_value error = nullptr;
    // Cleared before describe() runs, because Node-API calls that may run JS are refused while an
    // exception is pending.
    napi_get_and_clear_last_exception(env, &error);
    std::string message = describe(env, error);
    ZLOG(module_log(), LOG_LEVEL_ERROR, "js %s callback threw code=%d: %s", what, code,
         message.c_str());
}

// The switch uses the variant's index, so NotifyElementType must list its values in the order of
// the variant's alternatives.
napi_value js_value(napi_env env, const NotifyVector::Element &element) {
    napi_value value = nullptr;
    switch (static_cast<NotifyElementType>(element.index())) {
    case NotifyElementType::INT32:
        napi_create_int32(env, std::get<int32_t>(element), &value);
        break;
    case NotifyElementType::INT64:
        // A JS number holds integers exactly up to 2^53; larger values lose precision.
        napi_create_int64(env, std::get<int64_t>(element), &value);
        break;
    case NotifyElementType::FLOAT:
        // Widened to double, so 0.1f shows up in JS as 0.10000000149011612.
        napi_create_double(env, std::get<float>(element), &value);
        break;
    case NotifyElementType::BOOL:
        napi_get_boolean(env, std::get<bool>(element), &value);
        break;
    case NotifyElementType::STRING: {
        const std::string &text = std::get<std::string>(element);
        napi_create_string_utf8(env, text.data(), text.size(), &value);
        break;
    }
    case NotifyElementType::BYTES: {
        const auto &bytes = std::get<std::vector<uint8_t>>(element);
        void *data = nullptr;
        napi_value buffer = nullptr;
        if (napi_create_arraybuffer(env, bytes.size(), &data, &buffer) != napi_ok)
            break;
        // The bytes are copied into memory owned by JS, so the vector can be freed once the
        // callback returns. An empty one gives a Uint8Array of length 0.
        if (!bytes.empty())
            std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t *>(data));
        napi_create_typedarray(env, napi_uint8_array, bytes.size(), buffer, 0, &value);
        break;
    }
    }
    return value;
}

// Calls function `entry.js_index` of the array with the vector's values.
void deliver(napi_env env, napi_value notify_array, const NotifyVector &vector,
             const NotifyJsEntry &entry) {
    // Checked before JS is touched, so a callback isn't called with arguments that differ from
    // what its table entry promises.
    if (!notify_vector_matches(vector, entry)) {
        ZLOG(module_log(), LOG_LEVEL_ERROR, "notify code=%d built unlike its table entry",
             vector.code());
        return;
    }
    napi_value function = nullptr;
    napi_valuetype type = napi_undefined;
    // A missing or non-function entry drops its report.
    if (napi_get_element(env, notify_array, entry.js_index, &function) != napi_ok ||
        napi_typeof(env, function, &type) != napi_ok || type != napi_function)
        return;
    std::vector<napi_value> argv;
    argv.reserve(vector.elements().size());
    for (const NotifyVector::Element &element : vector.elements())
        argv.push_back(js_value(env, element));
    call_function(env, function, argv.size(), argv.data(), "notify", vector.code());
}

// Node-API passes a null env or function when the thread-safe function is torn down with reports
// still queued. The state is then dropped, with nothing to free.
void call_state(napi_env env, napi_value state_function, void *data) {
    if (!env || !state_function)
        return;
    napi_value state = nullptr;
    napi_create_int32(env, state_of(data), &state);
    call_function(env, state_function, 1, &state, "state", state_of(data));
}

}  // namespace

TsCaller::TsCaller(napi_env env, napi_value state_function, napi_value notify_array,
                   JsThreadFunction::CallJs state_call_js, JsThreadFunction::CallJs notify_call_js)
    : state_(env, state_function, "on_state_changed", state_call_js),
      notify_(env, notify_array, "on_notify", notify_call_js) {}

bool TsCaller::on_state_changed(int state) { return state_.call(state_data(state)); }

// False means the report wasn't queued; the vector is then freed here by its unique_ptr.
bool TsCaller::on_notify(std::unique_ptr<NotifyVector> vector) {
    if (!vector || !notify_.call(vector.get()))
        return false;
    // Given up only after a successful call. The JS thread may already have deleted the vector by
    // now, which does no harm as release() just clears the pointer without reading the object.
    vector.release();  // the JS-thread end frees it
    return true;
}

void TsCaller::release() {
    state_.release();
    notify_.release();
}

void TsCaller::set_keeps_loop_alive(napi_env env, bool alive) {
    state_.set_keeps_loop_alive(env, alive);
    notify_.set_keeps_loop_alive(env, alive);
}

// The two subclasses differ only in the JS-thread functions they pass on.
ZPlayerTsCaller::ZPlayerTsCaller(napi_env env, napi_value state_function, napi_value notify_array)
    : TsCaller(env, state_function, notify_array, &player_state_call_js, &player_notify_call_js) {}

ZMediaItemTsCaller::ZMediaItemTsCaller(napi_env env, napi_value state_function,
                                       napi_value notify_array)
    : TsCaller(env, state_function, notify_array, &media_item_state_call_js,
               &media_item_notify_call_js) {}

void player_state_call_js(napi_env env, napi_value state_function, void *data) {
    call_state(env, state_function, data);
}

void media_item_state_call_js(napi_env env, napi_value state_function, void *data) {
    call_state(env, state_function, data);
}

// Ownership is taken before the checks, so the vector is freed on each path, teardown included. A
// code without a table entry is dropped silently.
void player_notify_call_js(napi_env env, napi_value notify_array, void *data) {
    std::unique_ptr<NotifyVector> vector(static_cast<NotifyVector *>(data));
    if (!env || !notify_array || !vector)
        return;
    if (const NotifyJsEntry *entry = find_player_notify_js_entry(vector->code()))
        deliver(env, notify_array, *vector, *entry);
}

void media_item_notify_call_js(napi_env env, napi_value notify_array, void *data) {
    std::unique_ptr<NotifyVector> vector(static_cast<NotifyVector *>(data));
    if (!env || !notify_array || !vector)
        return;
    // A media item reports this single code to JS; vectors with other codes are freed undelivered.
    const NotifyJsEntry &entry = media_item_not_allowed_js_entry();
    if (vector->code() == entry.code)
        deliver(env, notify_array, *vector, entry);
}

}  // namespace ZMedia
