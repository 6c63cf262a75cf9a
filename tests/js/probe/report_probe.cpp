// probe.create(kind, stateFn, notifyArray) -> id; kind "player" or "item".
// probe.emit(id, code, [values]) -> bool: the values converted by the code's
// table types and posted from a native thread.
// probe.state(id, state) -> bool, from a native thread.
// probe.release(id); probe.keepAlive(id, bool).
// probe.identity(...initArguments0to8) -> the device and app records and the
// version a player's init makes of them.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <node_api.h>

#include "harmony/init_identity.h"
#include "harmony/napi_helper.h"
#include "harmony/notify/notify_js_table.h"
#include "harmony/ts_caller.h"

namespace ZMedia {
namespace {

// One created caller with its kind; emit uses the flag to choose the table that gives the value
// types.
struct Holder {
    std::unique_ptr<TsCaller> caller;
    bool player = true;
};

// The id handed to JS is the index in this list. Entries are not removed, so an id keeps its
// meaning after release. Only code on the JS thread touches the list, which is why it has no lock;
// the native threads get just the TsCaller pointer.
std::vector<Holder> &holders() {
    static std::vector<Holder> list;
    return list;
}

napi_value boolean(napi_env env, bool value) { return NAPIHelper::bool_convert_to_napi_value(env, value); }

// Node-API overwrites argc with the number of arguments really passed, so a call with two where
// three are needed fails here. Extra arguments are ignored.
bool fetch(napi_env env, napi_callback_info info, size_t count, napi_value *argv) {
    size_t argc = count;
    return napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) == napi_ok && argc >= count;
}

// Null for an id outside 0 to size - 1. The pointer is good only until the next create, as
// push_back may move the list's elements; the TsCaller behind the unique_ptr stays where it is.
Holder *holder_of(napi_env env, napi_value id) {
    int32_t index = NAPIHelper::to_int32(env, id);
    if (index < 0 || static_cast<size_t>(index) >= holders().size())
        return nullptr;
    return &holders()[index];
}

// A null return reaches JS as undefined. Any kind other than "player" makes an item caller.
napi_value create(napi_env env, napi_callback_info info) {
    napi_value argv[3];
    if (!fetch(env, info, 3, argv))
        return nullptr;
    std::string kind;
    NAPIHelper::to_full_string(env, argv[0], &kind);
    Holder holder;
    holder.player = kind == "player";
    if (holder.player)
        holder.caller = std::make_unique<ZPlayerTsCaller>(env, argv[1], argv[2]);
    else
        holder.caller = std::make_unique<ZMediaItemTsCaller>(env, argv[1], argv[2]);
    // The holder goes in first, so that size - 1 is its own index: the first create returns 0.
    holders().push_back(std::move(holder));
    return NAPIHelper::uint32_convert_to_napi_value(env, static_cast<int>(holders().size() - 1));
}

// Converts one JS value and appends it, so the order of calls is the order of the values in the
// vector. It uses env and must run on the JS thread.
void add_value(napi_env env, NotifyElementType type, napi_value value, NotifyVector *vector) {
    switch (type) {
    case NotifyElementType::INT32: vector->add_int32(NAPIHelper::to_int32(env, value)); break;
    case NotifyElementType::INT64: vector->add_int64(NAPIHelper::to_int64(env, value)); break;
    case NotifyElementType::FLOAT:
        // JS numbers are doubles, so the value loses precision here.
        vector->add_float(static_cast<float>(NAPIHelper::to_double(env, value)));
        break;
    case NotifyElementType::BOOL:
        vector->add_bool(NAPIHelper::napi_value_convert_to_bool(env, value));
        break;
    case NotifyElementType::STRING: {
        std::string text;
        NAPIHelper::to_full_string(env, value, &text);
        vector->add_string(text);
        break;
    }
    case NotifyElementType::BYTES: {
        void *data = nullptr;
        size_t length = 0;
        napi_get_buffer_info(env, value, &data, &length);
        vector->add_bytes(static_cast<const uint8_t *>(data), length);
        break;
    }
    }
}

// Does its work in two steps: all JS values are converted on the JS thread, where Node-API calls
// belong, then the finished vector is moved to a native thread that posts it.
napi_value emit(napi_env env, napi_callback_info info) {
    napi_value argv[3];
    if (!fetch(env, info, 3, argv))
        return nullptr;
    Holder *holder = holder_of(env, argv[0]);
    if (!holder)
        return boolean(env, false);
    int code = NAPIHelper::to_int32(env, argv[1]);
    auto vector = std::make_unique<NotifyVector>(code);
    // A player code missing from the table gives a null entry, which the loop below allows for.
    // Items use one and the same entry whatever the code.
    const NotifyJsEntry *entry = holder->player ? find_player_notify_js_entry(code)
                                                : &media_item_not_allowed_js_entry();
    // Stays 0 when the argument is not an array, and the notification then carries no values.
    uint32_t length = 0;
    napi_get_array_length(env, argv[2], &length);
    // Values beyond the entry's types are treated as ints too: with two types and three values,
    // the third goes in as INT32.
    for (uint32_t i = 0; i < length; ++i) {
        napi_value value = nullptr;
        napi_get_element(env, argv[2], i, &value);
        // Codes without an entry carry 32-bit ints.
        NotifyElementType type = entry && i < entry->types.size() ? entry->types[i]
                                                                  : NotifyElementType::INT32;
        add_value(env, type, value, vector.get());
    }
    bool posted = false;
    TsCaller *caller = holder->caller.get();
    // The immediate join makes capturing locals by reference valid and lets posted be read without
    // a lock. It also blocks the JS thread, so on_notify must not wait for JS to run or both would
    // hang.
    std::thread([&] { posted = caller->on_notify(std::move(vector)); }).join();
    return boolean(env, posted);
}

napi_value state(napi_env env, napi_callback_info info) {
    napi_value argv[2];
    if (!fetch(env, info, 2, argv))
        return nullptr;
    Holder *holder = holder_of(env, argv[0]);
    if (!holder)
        return boolean(env, false);
    int value = NAPIHelper::to_int32(env, argv[1]);
    bool posted = false;
    TsCaller *caller = holder->caller.get();
    // Joined at once for the same reasons as in emit: the captured locals must outlive the thread,
    // and posted is read only after it ended.
    std::thread([&] { posted = caller->on_state_changed(value); }).join();
    return boolean(env, posted);
}

// Releases the caller but keeps its holder, so the id is not reused and later calls with it still
// reach the same TsCaller object. An unknown id is ignored.
napi_value release(napi_env env, napi_callback_info info) {
    napi_value argv[1];
    if (fetch(env, info, 1, argv)) {
        if (Holder *holder = holder_of(env, argv[0]))
            holder->caller->release();
    }
    return NAPIHelper::undefined(env);
}

// Unlike emit and state, this calls the caller directly on the JS thread, since it passes env
// along.
napi_value keep_alive(napi_env env, napi_callback_info info) {
    napi_value argv[2];
    if (fetch(env, info, 2, argv)) {
        if (Holder *holder = holder_of(env, argv[0]))
            holder->caller->set_keeps_loop_alive(env, NAPIHelper::napi_value_convert_to_bool(env, argv[1]));
    }
    return NAPIHelper::undefined(env);
}

// The length is passed explicitly, so text with an embedded NUL is not cut short.
void set_text(napi_env env, napi_value object, const char *name, const std::string &text) {
    napi_value value = nullptr;
    napi_create_string_utf8(env, text.c_str(), text.size(), &value);
    napi_set_named_property(env, object, name, value);
}

// Does not use fetch, because fewer than nine arguments are allowed here.
napi_value identity(napi_env env, napi_callback_info info) {
    napi_value argv[9] = {};
    size_t argc = 9;
    napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
    // Gives each slot still null a real undefined, so the code reading the nine arguments gets a
    // valid handle in every place.
    for (napi_value &value : argv) {
        if (!value)
            napi_get_undefined(env, &value);
    }
    PlayerIdentity made = player_identity_from_init_arguments(env, argv);
    napi_value object = nullptr;
    napi_create_object(env, &object);
    set_text(env, object, "platform", made.device->platform());
    set_text(env, object, "deviceId", made.device->device_id());
    set_text(env, object, "model", made.device->device_model());
    set_text(env, object, "maker", made.device->device_manufacturer());
    set_text(env, object, "os", made.device->os_version());
    napi_value api = NAPIHelper::uint32_convert_to_napi_value(env, made.device->api_level());
    napi_set_named_property(env, object, "api", api);
    set_text(env, object, "sdk", made.version);
    set_text(env, object, "appId", made.app->app_id());
    set_text(env, object, "appVersion", made.app->app_version());
    set_text(env, object, "author", made.app->author_id());
    return object;
}

// The property count comes from the array's size, so exporting another function takes only a new
// row.
napi_value init(napi_env env, napi_value exports) {
    napi_property_descriptor descriptors[] = {
        {"create", nullptr, create, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"emit", nullptr, emit, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"state", nullptr, state, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"release", nullptr, release, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"keepAlive", nullptr, keep_alive, nullptr, nullptr, nullptr, napi_default, nullptr},
        {"identity", nullptr, identity, nullptr, nullptr, nullptr, napi_default, nullptr},
    };
    napi_define_properties(env, exports, sizeof(descriptors) / sizeof(descriptors[0]), descriptors);
    return exports;
}

}  // namespace
}  // namespace ZMedia

// Stands outside the namespace, hence the qualified name.
NAPI_MODULE(zm_report_probe, ZMedia::init)
