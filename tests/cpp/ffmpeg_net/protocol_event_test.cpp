// The event context itself: allocation, delivery, the registry of open contexts.
#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/protocol_event.h>
}

namespace {

// Holds the arguments of the latest delivery plus a running count, so a test can tell a missing or
// doubled event from a correct one.
struct Seen {
    int calls = 0;
    int event = 0;
    const char *protocol = nullptr;
    void *record = nullptr;
};

// Finds its Seen through ctx->opaque, so the context must have been opened with a Seen before this
// callback is installed. It stores the record pointer without reading through it, which lets the
// tests pass a plain int as the record.
int remember(AVProtocolEventContext *ctx, int event, const char *protocol, void *record) {
    auto *seen = static_cast<Seen *>(ctx->opaque);
    seen->calls++;
    seen->event = event;
    seen->protocol = protocol;
    seen->record = record;
    return -1;  // ignored by every emitter
}

// Prints a pointer the way the context lookup expects to read it. A 64-bit address needs 19
// characters at most with its prefix and terminator, so 32 are enough.
std::string text_of(const void *p) {
    char text[32];
    snprintf(text, sizeof(text), "%p", p);
    return text;
}

// The opener and FFmpeg share these structures: their layout is fixed.
TEST(ProtocolEventContext, SharedStructuresKeepTheirLayout) {
    // Counted in pointers, not bytes, so the same checks hold on 32-bit and 64-bit targets.
    static_assert(offsetof(AVProtocolEventContext, reserved) == 0);
    static_assert(offsetof(AVProtocolEventContext, opaque) == sizeof(void *));
    static_assert(offsetof(AVProtocolEventContext, callback) == 2 * sizeof(void *));
    static_assert(sizeof(AVProtocolEventContext) == 3 * sizeof(void *));

    static_assert(sizeof(AVHttpEvent) == 4128);
    // The offsets chain together: url starts at 8 and takes 4096 bytes, so offset follows at 4104,
    // and filesize at 4120 leaves 8 bytes to the total of 4128.
    static_assert(offsetof(AVHttpEvent, url) == 8 && sizeof(AVHttpEvent::url) == 4096);
    static_assert(offsetof(AVHttpEvent, offset) == 4104);
    static_assert(offsetof(AVHttpEvent, error) == 4112);
    static_assert(offsetof(AVHttpEvent, code) == 4116);
    static_assert(offsetof(AVHttpEvent, filesize) == 4120);

    static_assert(sizeof(AVTcpEvent) == 112);
    static_assert(offsetof(AVTcpEvent, family) == 4);
    static_assert(offsetof(AVTcpEvent, ip) == 8 && sizeof(AVTcpEvent::ip) == 96);
    static_assert(offsetof(AVTcpEvent, port) == 104);
    static_assert(offsetof(AVTcpEvent, fd) == 108);

    static_assert(sizeof(AVIOTrafficEvent) == 16);
    static_assert(offsetof(AVIOTrafficEvent, size) == 8);
    SUCCEED();
}

TEST(ProtocolEventContext, DeliversOnlyOnceTheCallbackIsSet) {
    Seen seen;
    AVProtocolEventContext *ctx = nullptr;
    ASSERT_EQ(av_protocol_event_context_open(&ctx, &seen), 0);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->opaque, &seen);
    EXPECT_EQ(ctx->reserved, nullptr);
    EXPECT_EQ(ctx->callback, nullptr);
    int record = 7;
    // No callback is set yet, so this call has to return quietly and leave the count at zero.
    av_protocol_event_start_open(ctx, "http", &record);
    EXPECT_EQ(seen.calls, 0);

    ctx->callback = remember;
    const struct {
        void (*emit)(AVProtocolEventContext *, const char *, void *);
        int code;
    } emitters[] = {
        {av_protocol_event_start_open, 1},          {av_protocol_event_end_open, 2},
        {av_protocol_event_start_seek, 11},         {av_protocol_event_end_seek, 12},
        {av_protocol_io_traffic_event_reading, 21}, {av_protocol_io_traffic_event_writing, 22},
        {av_protocol_event_start_reconnect, 31},    {av_protocol_event_end_reconnect, 32},
    };
    // The comparison below is between pointers, not text, so it proves that the caller's own
    // string is handed on.
    const char *protocol = "tcp";
    for (const auto &e : emitters) {
        SCOPED_TRACE(e.code);
        // Comparing with the count before the call shows that one emit makes exactly one delivery.
        int before = seen.calls;
        e.emit(ctx, protocol, &record);
        EXPECT_EQ(seen.calls, before + 1);
        EXPECT_EQ(seen.event, e.code);
        EXPECT_EQ(seen.protocol, protocol);
        EXPECT_EQ(seen.record, &record);
        // A missing context swallows the event without touching the record.
        e.emit(nullptr, protocol, nullptr);
        EXPECT_EQ(seen.calls, before + 1);
    }
    av_protocol_event_context_closep(&ctx);
    EXPECT_EQ(ctx, nullptr);
}

// Contexts made by alloc and by open must both be found by their printed address, and must stop
// being found once closed.
TEST(ProtocolEventContext, FindsOnlyOpenContexts) {
    AVProtocolEventContext *a = nullptr, *b = nullptr;
    ASSERT_EQ(av_protocol_event_context_alloc(&a, nullptr), 0);
    ASSERT_EQ(av_protocol_event_context_open(&b, nullptr), 0);
    EXPECT_EQ(av_protocol_event_context_find(text_of(a).c_str()), a);
    EXPECT_EQ(av_protocol_event_context_find(text_of(b).c_str()), b);
    // Covers no text, empty text, text that is not a number, a well-formed address with no context
    // behind it, and the way glibc prints a null pointer.
    for (const char *text : {static_cast<const char *>(nullptr), "", "zz", "0x10", "(nil)"})
        EXPECT_EQ(av_protocol_event_context_find(text), nullptr) << (text ? text : "null");

    // The text is taken while the context is alive, since the pointer must not be used after the
    // close. The other context has to stay findable when this one goes.
    const std::string stale = text_of(a);
    av_protocol_event_context_close(a);
    EXPECT_EQ(av_protocol_event_context_find(stale.c_str()), nullptr);
    EXPECT_EQ(av_protocol_event_context_find(text_of(b).c_str()), b);
    av_protocol_event_context_close(b);

    // Closing nothing does nothing.
    av_protocol_event_context_close(nullptr);
    AVProtocolEventContext *none = nullptr;
    av_protocol_event_context_closep(&none);
    av_protocol_event_context_closep(nullptr);
}

}  // namespace
