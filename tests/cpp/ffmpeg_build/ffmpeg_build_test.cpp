// Our FFmpeg build carries exactly the components the player configures, and
// the core resolves it rather than any other libav* on the machine.
#include <dlfcn.h>
#include <link.h>

#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include "test_env.h"

TEST(FFmpegBuild, HasOnlyTheConfiguredComponents) {
    for (const char *name : {"aac", "flac", "flv", "h264", "hevc", "hls", "mov,mp4,m4a,3gp,3g2,mj2", "mp3", "mpegts",
                             "mpegvideo", "s24le", "wav"}) {
        // Some demuxers register under a comma-separated list of names. The lookup takes the first
        // of them, so "mov,mp4,m4a,3gp,3g2,mj2" is searched as "mov"; a name without a comma gives
        // npos and stays whole.
        std::string first = name;
        first = first.substr(0, first.find(','));
        EXPECT_NE(av_find_input_format(first.c_str()), nullptr) << name;
    }
    for (const char *name : {"matroska", "avi", "ogg", "image2"}) {
        EXPECT_EQ(av_find_input_format(name), nullptr) << name;
    }
    for (auto id : {AV_CODEC_ID_H263, AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_MPEG4, AV_CODEC_ID_AAC,
                    AV_CODEC_ID_MP3, AV_CODEC_ID_FLAC, AV_CODEC_ID_PCM_S24LE}) {
        EXPECT_NE(avcodec_find_decoder(id), nullptr) << avcodec_get_name(id);
    }
    EXPECT_EQ(avcodec_find_decoder(AV_CODEC_ID_VP9), nullptr);
    EXPECT_EQ(avcodec_find_encoder(AV_CODEC_ID_H264), nullptr);

    // The iterator state: null starts the walk, and the 0 passed with it asks for input protocols.
    void *opaque = nullptr;
    std::string protocols;
    while (const char *p = avio_enum_protocols(&opaque, 0)) protocols += std::string(p) + " ";
    // Names are matched with their trailing space, so "http " is not found inside "https ".
    for (const char *p : {"crypto", "file", "http", "https", "rtmp", "tcp", "tls"}) {
        EXPECT_NE(protocols.find(std::string(p) + " "), std::string::npos) << p;
    }
    EXPECT_EQ(protocols.find("udp "), std::string::npos);
}

TEST(FFmpegBuild, CoreResolvesOurLibraries) {
    // Compares the library loaded at run time with the headers this test was compiled against.
    EXPECT_EQ(AV_VERSION_MAJOR(avformat_version()), LIBAVFORMAT_VERSION_MAJOR);
    Dl_info info{};
    // dladdr returns 0 on failure. The check must be fatal, because info.dli_fname would then
    // still be null and could not be made into a string.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&avformat_open_input), &info), 0);
    std::string path = info.dli_fname;
    EXPECT_EQ(path.find("/usr/lib"), std::string::npos) << path;
    EXPECT_NE(path.find("ffmpeg-"), std::string::npos) << path;
}

TEST(FFmpegBuild, OpensAGeneratedFixture) {
    AVFormatContext *format = nullptr;
    // Given a null context, the open allocates one, which avformat_close_input frees and sets back
    // to null.
    ASSERT_EQ(avformat_open_input(&format, ZMedia::test::fixture("h264_aac_10s.mp4").c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    EXPECT_EQ(format->nb_streams, 2u);
    avformat_close_input(&format);
}
