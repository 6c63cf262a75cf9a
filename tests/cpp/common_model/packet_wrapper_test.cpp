#include <gtest/gtest.h>

#include "common/cache/debug_normal_cache_factory.h"
#include "common/cache/wrapper_multi_queue.h"
#include "common/model/packet_wrapper.h"

namespace ZMedia {
namespace {

struct PacketDeleter {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

PacketPtr make_packet(int size, int64_t pts, int64_t dts) {
    PacketPtr packet(av_packet_alloc());
    EXPECT_EQ(av_new_packet(packet.get(), size), 0);
    packet->pts = pts;
    packet->dts = dts;
    return packet;
}

TEST(PacketWrapper, PositionTable) {
    struct Case {
        AVRational time_base;
        int64_t pts;
        int64_t dts;
        bool with_time_base;
        long position;
    } cases[] = {
        {{1, 90000}, 900000, 0, true, 10000},
        {{1, 1000}, 1500, 0, true, 1500},
        {{1, 3}, 1, 0, true, 333},
        {{1, 48000}, -4800, 0, true, -100},
        // Raw elementary streams: no pts, the dts stands in; neither gives -1.
        {{1, 1200000}, AV_NOPTS_VALUE, 2400000, true, 2000},
        {{1, 90000}, AV_NOPTS_VALUE, AV_NOPTS_VALUE, true, -1},
        // pts * 1000 would overflow 64 bits.
        {{1, 90000}, INT64_C(9000000000000000000), 0, true, INT64_C(100000000000000000)},
        {{0, 1}, 100, 0, true, -1},
        {{1, 90000}, 900000, 0, false, -1},
    };
    PacketWrapper wrapper(nullptr);
    for (const Case &c : cases) {
        PacketPtr packet = make_packet(16, c.pts, c.dts);
        AVRational time_base = c.time_base;
        wrapper.reset(1, 0, 720, WRAPPER_FLAG_DATA, 25, packet.get(),
                      c.with_time_base ? &time_base : nullptr, 0, nullptr, 0);
        EXPECT_EQ(wrapper.position(), c.position)
            << c.time_base.num << "/" << c.time_base.den << " pts " << c.pts;
        wrapper.recycle();
    }
}

TEST(PacketWrapper, ResetTakesThePacketAndFillsTheFields) {
    PacketWrapper wrapper(nullptr);
    PacketPtr packet = make_packet(32, 90, 90);
    packet->duration = 3000;
    uint8_t *data = packet->data;
    AVRational time_base {1, 90};
    wrapper.reset(7, 2, 480, WRAPPER_FLAG_DATA, 30, packet.get(), &time_base, 1999, nullptr, 90.f);
    EXPECT_EQ(packet->data, nullptr);  // the reference moved over
    EXPECT_EQ(wrapper.packet()->data, data);
    EXPECT_EQ(wrapper.bytes(), 32);
    EXPECT_EQ(wrapper.duration(), 3000);
    EXPECT_EQ(wrapper.serial(), 7);
    EXPECT_EQ(wrapper.quality_serial(), 2);
    EXPECT_EQ(wrapper.quality(), 480);
    EXPECT_EQ(wrapper.avg_fps(), 30);
    EXPECT_EQ(wrapper.start_time(), 1);
    EXPECT_EQ(wrapper.position(), 1000);
    EXPECT_EQ(wrapper.rotation(), 90.f);

    // A marker keeps the earlier time base, has no data and no position.
    wrapper.reset(7, 2, 480, WRAPPER_FLAG_END, 0, nullptr, nullptr, -5, nullptr, 0);
    EXPECT_EQ(wrapper.wrapper_flag(), WRAPPER_FLAG_END);
    EXPECT_EQ(wrapper.packet()->data, nullptr);
    EXPECT_EQ(wrapper.packet()->size, 0);
    EXPECT_EQ(wrapper.position(), -1);
    EXPECT_EQ(wrapper.start_time(), 0);
    EXPECT_EQ(wrapper.time_base()->den, 90);

    // A start below zero is a start; an unknown one is 0.
    wrapper.reset(7, 2, 480, WRAPPER_FLAG_END, 0, nullptr, nullptr, -2339022, nullptr, 0);
    EXPECT_EQ(wrapper.start_time(), -2339);
    wrapper.reset(7, 2, 480, WRAPPER_FLAG_END, 0, nullptr, nullptr, AV_NOPTS_VALUE, nullptr, 0);
    EXPECT_EQ(wrapper.start_time(), 0);
}

TEST(PacketWrapper, CodecParametersAreAllocatedOnceAndFreedWhenAbsent) {
    AVCodecParameters *parameters = avcodec_parameters_alloc();
    parameters->codec_id = AV_CODEC_ID_HEVC;
    PacketWrapper wrapper(nullptr);
    wrapper.reset(1, 0, 0, WRAPPER_FLAG_DATA, 0, nullptr, nullptr, 0, parameters, 0);
    AVCodecParameters *owned = wrapper.codec_parameters();
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned, parameters);
    EXPECT_EQ(owned->codec_id, AV_CODEC_ID_HEVC);
    wrapper.reset(1, 0, 0, WRAPPER_FLAG_DATA, 0, nullptr, nullptr, 0, parameters, 0);
    EXPECT_EQ(wrapper.codec_parameters(), owned);

    PacketWrapper copy(wrapper);
    ASSERT_NE(copy.codec_parameters(), nullptr);
    EXPECT_NE(copy.codec_parameters(), owned);

    wrapper.reset(1, 0, 0, WRAPPER_FLAG_START, 0, nullptr, nullptr, 0, nullptr, 0);
    EXPECT_EQ(wrapper.codec_parameters(), nullptr);
    avcodec_parameters_free(&parameters);
}

TEST(PacketWrapper, CopySharesTheDataAndThePoolReleasesItAfterTheLastReader) {
    JointIndex key;
    WrapperMultiQueue<PacketWrapper> queue(nullptr, &key, nullptr, 2,
                                           new DebugNormalCacheFactory<PacketWrapper>(nullptr));
    WrapperReader<PacketWrapper> *a = queue.create_reader();
    WrapperReader<PacketWrapper> *b = queue.create_reader();
    PacketWrapper *wrapper = queue.acquire(10);
    ASSERT_NE(wrapper, nullptr);
    PacketPtr packet = make_packet(64, 0, 0);
    AVRational time_base {1, 1000};
    wrapper->reset(1, 0, 0, WRAPPER_FLAG_DATA, 0, packet.get(), &time_base, 0, nullptr, 0);
    AVBufferRef *buffer = wrapper->packet()->buf;
    {
        PacketWrapper copy(*wrapper);
        EXPECT_EQ(copy.packet()->data, wrapper->packet()->data);
        EXPECT_EQ(av_buffer_get_ref_count(buffer), 2);
    }
    queue.send(wrapper);
    AVBufferRef *watch = av_buffer_ref(buffer);
    a->recycle(a->read(10));
    EXPECT_EQ(av_buffer_get_ref_count(watch), 2);  // b still holds it
    b->recycle(b->read(10));
    EXPECT_EQ(av_buffer_get_ref_count(watch), 1);  // unreferenced by the pool
    av_buffer_unref(&watch);
    queue.recycle_reader(a);
    queue.recycle_reader(b);
}

}  // namespace
}  // namespace ZMedia
