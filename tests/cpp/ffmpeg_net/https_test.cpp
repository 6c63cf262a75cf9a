// HTTPS opens check the peer: a certificate from a trusted CA that names
// the host. The CA and certificates are made for the test with openssl.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "event_recorder.h"
#include "net_open.h"
#include "scripted_server.h"

using namespace ZMedia::test;

namespace {

class Https : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        const std::string d = dir_->path().string();
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        auto ca = [&](const std::string &name) {
            return "openssl req -x509" + key + " -keyout " + d + "/" + name + ".key -out " + d + "/" + name +
                   ".pem -days 2 -subj /CN=" + name;
        };
        auto cert = [&](const std::string &name, const std::string &names) {
            return "openssl req" + key + " -keyout " + d + "/" + name + ".key -out " + d + "/" + name +
                   ".csr -subj /CN=" + name + " && printf 'subjectAltName=" + names + "' > " + d + "/" + name +
                   ".ext && openssl x509 -req -in " + d + "/" + name + ".csr -CA " + d + "/ca.pem -CAkey " + d +
                   "/ca.key -CAcreateserial -days 2 -extfile " + d + "/" + name + ".ext -out " + d + "/" + name +
                   ".pem";
        };
        const std::string script = "(" + ca("ca") + " && " + ca("other_ca") + " && " +
                                   cert("local", "IP:127.0.0.1") + " && " +
                                   cert("elsewhere", "DNS:elsewhere.invalid,IP:127.0.0.2") + ") >/dev/null 2>&1";
        made_ = std::system(script.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static std::string file(const std::string &name) { return (dir_->path() / name).string(); }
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
            EXPECT_EQ(recorder.sequence(), "http1 http31 tcp1 tcp2 http32 http2");
            EXPECT_LT(recorder.events().back().error, 0);
        }
    }
}

}  // namespace
