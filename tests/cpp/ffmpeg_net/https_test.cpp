// HTTPS opens check the peer: a certificate from a trusted CA that names
// the host. The CA and certificates are made for the test with openssl.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "event_recorder.h"
#include "net_open.h"
#include "scripted_server.h"
#include "test_env.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace ZMedia::test;

namespace {

class Https : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Kept until the suite ends, because the servers and inputs read their certificate and key
        // files from this directory.
        dir_ = new TempDir();
        const std::string d = dir_->path().string();
        // -nodes leaves the keys unencrypted, so neither openssl nor the server has to ask for a
        // passphrase.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        auto ca = [&](const std::string &name) {
            return "openssl req -x509" + key + " -keyout " + d + "/" + name + ".key -out " + d + "/" + name +
                   ".pem -days 2 -subj /CN=" + name;
        };
        // Three steps: a key and a signing request, an extension file with the names the
        // certificate is valid for, and the signature. The last step reads ca.pem and ca.key, so
        // the CA must have been made before.
        auto cert = [&](const std::string &name, const std::string &names) {
            return "openssl req" + key + " -keyout " + d + "/" + name + ".key -out " + d + "/" + name +
                   ".csr -subj /CN=" + name + " && printf 'subjectAltName=" + names + "' > " + d + "/" + name +
                   ".ext && openssl x509 -req -in " + d + "/" + name + ".csr -CA " + d + "/ca.pem -CAkey " + d +
                   "/ca.key -CAcreateserial -days 2 -extfile " + d + "/" + name + ".ext -out " + d + "/" + name +
                   ".pem";
        };
        // The && chain stops at the first step that fails, and the parentheses let one redirection
        // silence all of them.
        const std::string script = "(" + ca("ca") + " && " + ca("other_ca") + " && " +
                                   cert("local", "IP:127.0.0.1") + " && " +
                                   cert("elsewhere", "DNS:elsewhere.invalid,IP:127.0.0.2") + ") >/dev/null 2>&1";
        // Only remembered here; each test asserts it first, so a machine where openssl fails gets
        // a clear message.
        made_ = std::system(script.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static std::string file(const std::string &name) { return (dir_->path() / name).string(); }
    // Certificate and key share a base name, so "local" stands for local.pem and local.key.
    static ScriptedServer::Options served_with(const std::string &cert) {
        return {"", file(cert + ".pem"), file(cert + ".key")};
    }

    static TempDir *dir_;
    static bool made_;
};

TempDir *Https::dir_ = nullptr;
bool Https::made_ = false;

TEST_F(Https, OpensOnlyATrustedPeerNamingTheHost) {
    ASSERT_TRUE(made_) << "openssl could not make the test certificates";
    // Each failing case has one thing wrong: "elsewhere" is signed by the given CA but names
    // another host, while "local" names the host but is checked against a CA that did not sign it.
    const struct {
        const char *name;
        const char *cert;
        const char *ca;
        bool opens;
    } cases[] = {
        {"trusted, names the host", "local", "ca", true},
        {"trusted, names another host", "elsewhere", "ca", false},
        {"untrusted CA", "local", "other_ca", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(R"({"/a": {"size": 50000}})", served_with(c.cert));
        ASSERT_EQ(server.url().rfind("https://127.0.0.1:", 0), 0u) << server.url();
        EventRecorder recorder;
        AvioInput input(server.url() + "/a", {{"tls_verify", "1"},
                                              {"ca_file", file(std::string(c.ca) + ".pem")},
                                              {"protocol_event_dispatcher", recorder.dispatcher()}});
        EXPECT_EQ(input.result() >= 0, c.opens) << error_text(input.result());
        if (c.opens) {
            EXPECT_EQ(input.read_all(1 << 20), 50000);
            // The options pass through tls, so tcp reports below it.
            EXPECT_EQ(recorder.sequence(), "http1 http31 tcp1 tcp2 http32 http2");
        } else {
            // The tcp connection itself succeeds and the check fails above it, so the codes equal
            // those of a good open. Only the error in the last event tells them apart.
            EXPECT_EQ(recorder.sequence(), "http1 http31 tcp1 tcp2 http32 http2");
            EXPECT_LT(recorder.events().back().error, 0);
        }
    }
}

// Packets an HLS input gives before it ends; -1 when it does not open.
int hls_packets(const std::string &url, const std::string &ca_file) {
    AVFormatContext *ctx = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "ca_file", ca_file.c_str(), 0);
    int ret = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open has already freed the context, so there is nothing to close.
    if (ret < 0)
        return -1;
    AVPacket *pkt = av_packet_alloc();
    int packets = 0;
    // An error ends the count just as the end of the file does; the limit keeps an input that
    // never ends from hanging the test.
    while (av_read_frame(ctx, pkt) >= 0 && packets < 100000) {
        packets++;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ctx);
    return packets;
}

// Segments are fetched over connections of their own: they must be checked
// as strictly as the playlist was.
TEST_F(Https, HlsSegmentsAreCheckedLikeThePlaylist) {
    ASSERT_TRUE(made_) << "openssl could not make the test certificates";
    const struct {
        const char *name;
        const char *segment_cert;
        bool plays;
    } cases[] = {
        {"segments from a peer naming the host", "local", true},
        {"segments from a peer naming another host", "elsewhere", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The segments come from a second server with its own certificate, while the playlist's
        // server has the good one in both cases. A failure can therefore only come from the
        // segment connections.
        ScriptedServer segments("{}", {fixture("net_hls"), file(std::string(c.segment_cert) + ".pem"),
                                       file(std::string(c.segment_cert) + ".key")});
        ASSERT_FALSE(segments.url().empty());
        // The segment URIs are absolute, since relative ones would resolve to the playlist's
        // server.
        std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-PLAYLIST-TYPE:VOD\n";
        for (int i = 0; i < 4; i++)
            playlist += "#EXTINF:1.0,\n" + segments.url() + "/seg" + std::to_string(i) + ".ts\n";
        playlist += "#EXT-X-ENDLIST\n";
        std::string body;  // as a JSON string
        // Only newlines need escaping, as the playlist text contains no quotes or backslashes.
        for (char ch : playlist)
            body += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        ScriptedServer main(R"({"/index.m3u8": {"body": ")" + body + R"("}})", served_with("local"));
        ASSERT_FALSE(main.url().empty());

        int packets = hls_packets(main.url() + "/index.m3u8", file("ca.pem"));
        if (c.plays) {
            // More than a token amount, so that the segments must really have been read.
            EXPECT_GT(packets, 100);
        } else {
            // Accepts both outcomes of a rejected peer: -1 when the input does not open, and 0
            // when it opens but gives no packet.
            EXPECT_LE(packets, 0);
        }
    }
}

}  // namespace
