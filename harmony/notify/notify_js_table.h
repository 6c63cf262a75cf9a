#pragma once

#include <vector>

namespace ZMedia {

enum class NotifyElementType { INT32, INT64, FLOAT, BOOL, STRING, BYTES };

// Which function of the player's notify array a code calls and the types of
// its arguments in JS order. The reporting side builds vectors to match.
struct NotifyJsEntry {
    int code;
    int js_index;
    std::vector<NotifyElementType> types;
};

// The player's entries; null for a code that reaches no JS function.
const NotifyJsEntry *find_player_notify_js_entry(int code);
const std::vector<NotifyJsEntry> &player_notify_js_table();

// Length of the player's notify array.
constexpr int PLAYER_NOTIFY_FUNCTION_COUNT = 40;

class NotifyVector;

// True when the vector's values have exactly the entry's types.
bool notify_vector_matches(const NotifyVector &vector, const NotifyJsEntry &entry);

// The one code of a media item that reaches JS, at function 0:
// (command name, state).
const NotifyJsEntry &media_item_not_allowed_js_entry();

}  // namespace ZMedia
