/*
 * Maps notify codes to the JS functions that receive them and to the argument types each function
 * expects. A report's code is looked up first, which gives a position in the player's notify array
 * and a type list; the report's values can then be compared with that list. Media items have a
 * separate entry, because their callback array is numbered on its own.
 */
#include "harmony/notify/notify_js_table.h"

#include "common/notify/notify_type.h"
#include "harmony/notify/notify_vector.h"

namespace ZMedia {

namespace {

using T = NotifyElementType;

// Each row holds the code, the position in the JS array and the argument types in call order.
// Positions must stay below PLAYER_NOTIFY_FUNCTION_COUNT, which is 40, and the highest here is 39.
// They need not be unique or contiguous: subtitle disabled and enabled both go to 30 and differ in
// their bool, and no row uses 18 or 19.
const std::vector<NotifyJsEntry> &table() {
    // Built on the first call and never changed afterwards, so references and pointers to rows
    // stay valid and readers need no lock.
    static const std::vector<NotifyJsEntry> entries = {
        {NOTIFY_STREAM_OPENED, 0, {T::INT64}},
        {NOTIFY_STREAM_OPEN_ERROR, 1, {T::STRING, T::INT32, T::STRING, T::INT32}},
        {NOTIFY_STREAM_RECONNECT_START, 2, {T::STRING, T::INT32, T::STRING, T::INT32}},
        {NOTIFY_STREAM_RECONNECT_END, 3, {T::STRING, T::INT32, T::STRING, T::INT32, T::INT32}},
        {NOTIFY_RENDER_PROGRESS, 4, {T::INT64}},
        {NOTIFY_BUFFERING_START, 5, {}},
        {NOTIFY_BUFFERING_END, 6, {}},
        {NOTIFY_FPS, 7, {T::INT32}},
        {NOTIFY_BITRATE, 8, {T::INT64}},
        {NOTIFY_DOWNLOAD, 9, {T::INT64, T::INT64}},
        {NOTIFY_QUALITY_SWITCH_START, 10, {T::STRING, T::INT32, T::INT32, T::INT32}},
        {NOTIFY_VIDEO_QUALITY_CHANGED, 11, {T::STRING, T::INT32, T::INT32, T::INT32}},
        {NOTIFY_QUALITY_SWITCH_FAILED, 12, {T::STRING, T::INT32, T::INT32, T::INT32}},
        {NOTIFY_QUALITY_SWITCH_CANCELED, 13, {T::STRING, T::INT32, T::INT32, T::INT32}},
        {NOTIFY_QUALITY_SWITCH_RETRY_LATER, 14, {T::STRING, T::INT32, T::INT32}},
        {NOTIFY_SPEED_CHANGED, 15, {T::FLOAT}},
        {NOTIFY_VIDEO_DECODE_TYPE, 16, {T::INT32}},
        {NOTIFY_CODEC_NOT_SUPPORTED, 17, {T::INT32}},
        {NOTIFY_TRANSFORM_FORMAT_UNSUPPORTED, 20, {}},
        {NOTIFY_VIDEO_SEI, 21, {T::BYTES}},
        {NOTIFY_SHOOT_VIDEO_SUCCESS, 22, {T::BYTES, T::INT32, T::INT32, T::INT32}},
        {NOTIFY_SHOOT_VIDEO_FAILED, 23, {}},
        {NOTIFY_SEEK_FAILED, 24, {}},
        {NOTIFY_SEEK_SUCCESS, 25, {}},
        {NOTIFY_VIDEO_SIZE_CHANGED, 26, {T::INT32, T::INT32}},
        {NOTIFY_AUDIO_MUTE_CHANGED, 27, {T::BOOL}},
        {NOTIFY_SUBTITLE_TEXT_CHANGED, 28, {T::STRING}},
        {NOTIFY_SUBTITLE_CHANGED, 29, {T::STRING}},
        {NOTIFY_SUBTITLE_DISABLED, 30, {T::BOOL}},
        {NOTIFY_SUBTITLE_ENABLED, 30, {T::BOOL}},
        {NOTIFY_SUBTITLE_LOAD_RESULT, 31, {T::STRING, T::BOOL}},
        {NOTIFY_SUBTITLE_DECODE_RESULT, 32, {T::STRING, T::BOOL}},
        {NOTIFY_AUDIO_RENDER_DATA, 33, {T::INT32, T::INT32, T::INT32, T::INT32, T::BYTES}},
        {NOTIFY_VIDEO_RENDER_DATA, 34, {T::INT32, T::INT32, T::INT32, T::BYTES}},
        {NOTIFY_DECODE_OPEN_CODEC_ERROR, 35, {T::INT32}},
        {NOTIFY_DECODE_RECEIVE_FRAME_ERROR, 36, {T::INT32, T::INT32}},
        {NOTIFY_COMMAND_NOT_ALLOWED, 37, {T::STRING, T::INT32}},
        {NOTIFY_FIRST_FRAME_RENDERED, 38, {T::INT64}},
        {NOTIFY_AUDIO_DEVICE_INTERRUPT, 39, {T::INT32, T::INT32}},
    };
    return entries;
}

}  // namespace

const std::vector<NotifyJsEntry> &player_notify_js_table() { return table(); }

// A linear scan that returns the first row with the code, so a second row for the same code would
// never be reached.
const NotifyJsEntry *find_player_notify_js_entry(int code) {
    for (const NotifyJsEntry &entry : table()) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Compares count and exact types without converting: a render progress report built with add_int32
// has index 0 where INT64 needs 1, so it fails. An entry without types, such as buffering start,
// matches only an empty vector.
bool notify_vector_matches(const NotifyVector &vector, const NotifyJsEntry &entry) {
    const auto &elements = vector.elements();
    if (elements.size() != entry.types.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        // The variant's alternatives are in the order of NotifyElementType.
        if (elements[i].index() != static_cast<size_t>(entry.types[i]))
            return false;
    }
    return true;
}

// The same code sits at 37 in the player's table, so looking it up there would give the wrong
// position for an item.
const NotifyJsEntry &media_item_not_allowed_js_entry() {
    static const NotifyJsEntry entry{NOTIFY_COMMAND_NOT_ALLOWED, 0, {T::STRING, T::INT32}};
    return entry;
}

}  // namespace ZMedia
