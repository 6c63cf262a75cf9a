/*
 * Checks the table that maps notification codes to JavaScript function indexes, and the vector
 * that carries a notification's arguments. A table entry also fixes the argument types, so a
 * vector is matched against the entry found for its code.
 */
#include <set>

#include <gtest/gtest.h>

#include "common/notify/notify_type.h"
#include "harmony/notify/notify_js_table.h"
#include "harmony/notify/notify_vector.h"

namespace ZMedia {
namespace {

TEST(NotifyJsTable, EachCodeOnceAndEveryFunctionButTwoUsed) {
    std::set<int> codes;
    std::set<int> indexes;
    // Bound by reference because the lookup below must return the address of this very entry, not
    // of an equal one.
    for (const NotifyJsEntry &entry : player_notify_js_table()) {
        // insert reports false in second when the code was already there, which catches
        // duplicates.
        EXPECT_TRUE(codes.insert(entry.code).second) << entry.code;
        EXPECT_GE(entry.js_index, 0) << entry.code;
        EXPECT_LT(entry.js_index, PLAYER_NOTIFY_FUNCTION_COUNT) << entry.code;
        indexes.insert(entry.js_index);
        EXPECT_EQ(find_player_notify_js_entry(entry.code), &entry);
    }
    // Functions 18 and 19 are never called.
    for (int index = 0; index < PLAYER_NOTIFY_FUNCTION_COUNT; ++index)
        EXPECT_EQ(indexes.count(index), index == 18 || index == 19 ? 0u : 1u) << index;
    // These codes have no JavaScript function, so the lookup gives null and a caller must check
    // for it.
    for (int code : std::initializer_list<int>{NOTIFY_AUDIO_DEVICE_START_RESULT, NOTIFY_STREAM_READ_ERROR,
                     NOTIFY_DECODE_SEND_PACKET_ERROR, NOTIFY_AUDIO_VOLUME_CHANGED, 0})
        EXPECT_EQ(find_player_notify_js_entry(code), nullptr) << code;
}

TEST(NotifyVector, MatchesOnlyItsEntrysTypesInOrder) {
    const NotifyJsEntry *shot = find_player_notify_js_entry(NOTIFY_SHOOT_VIDEO_SUCCESS);
    ASSERT_NE(shot, nullptr);
    const uint8_t jpeg[] = {0xff, 0xd8};
    NotifyVector good(NOTIFY_SHOOT_VIDEO_SUCCESS);
    good.add_bytes(jpeg, sizeof(jpeg)).add_int32(4).add_int32(2).add_int32(1);
    EXPECT_TRUE(notify_vector_matches(good, *shot));
    NotifyVector reordered(NOTIFY_SHOOT_VIDEO_SUCCESS);
    // The same four values as above with the bytes moved last: only the order can cause the
    // mismatch.
    reordered.add_int32(4).add_int32(2).add_int32(1).add_bytes(jpeg, sizeof(jpeg));
    EXPECT_FALSE(notify_vector_matches(reordered, *shot));
    NotifyVector short_one(NOTIFY_SHOOT_VIDEO_SUCCESS);
    // The first element is right but the three integers are missing, so a matching prefix is not
    // enough.
    short_one.add_bytes(jpeg, sizeof(jpeg));
    EXPECT_FALSE(notify_vector_matches(short_one, *shot));
}

TEST(NotifyVector, CopiesTextsAndBytes) {
    char text[] = "cue";
    uint8_t bytes[] = {1, 2, 3};
    NotifyVector vector(NOTIFY_SUBTITLE_TEXT_CHANGED);
    // A null text is stored as an empty string, and null bytes as an empty array whatever length
    // is passed, so positions stay intact.
    vector.add_text(text).add_bytes(bytes, sizeof(bytes)).add_text(nullptr).add_bytes(nullptr, 5);
    // Changing the sources after adding shows that the vector keeps copies and not pointers.
    text[0] = 'X';
    bytes[0] = 9;
    EXPECT_EQ(std::get<std::string>(vector.elements()[0]), "cue");
    EXPECT_EQ(std::get<std::vector<uint8_t>>(vector.elements()[1]), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::get<std::string>(vector.elements()[2]), "");
    EXPECT_TRUE(std::get<std::vector<uint8_t>>(vector.elements()[3]).empty());
}

}  // namespace
}  // namespace ZMedia
