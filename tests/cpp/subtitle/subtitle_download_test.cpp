// Subtitle downloads from the scripted server into a per-test cache.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <future>
#include <thread>

#include "input_server.h"
#include "module/subtitle/input/file_downloader.h"
#include "module/subtitle/input/subtitle_cache_slot.h"
#include "module/subtitle/input/subtitle_inputer.h"
#include "notify_recorder.h"
#include "scripted_server.h"
#include "subtitle_download_support.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

// The longest load_result waits before it gives up with -1.
constexpr int WAIT_MS = 20000;
// Has to equal the bodies of /ok.srt and /chunked.srt in srt_routes byte for byte, as FR below has
// to equal /fr.srt, because the tests compare whole file contents.
const std::string SRT = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
const std::string FR = "1\n00:00:03,000 --> 00:00:04,000\nF\n";

// Waits for the 14005 of a name; its result, -1 when none came.
int load_result(const NotifyRecorder &recorder, const std::string &name, int nth = 1) {
    int result = -1;
    recorder.wait_until(
        [&](const std::vector<Notification> &events) {
            // The count starts afresh on each call because the predicate is handed the list of
            // events again. With nth = 2 the first report of the name is passed over, which tells
            // a second load of "bad" from its first.
            int seen = 0;
            for (const Notification &n : events)
                if (n.code == NOTIFY_SUBTITLE_LOAD_RESULT && n.text(0) == name && ++seen == nth) {
                    result = static_cast<int>(n.number(1));
                    return true;
                }
            return false;
        },
        WAIT_MS);
    return result;
}

// In the raw string each \n stays a backslash and an n, which the JSON reader turns into the line
// break. The bodies of the 404 and 500 answers are not empty, so a downloader that ignored the
// status would save a page as a subtitle.
std::string srt_routes() {
    return R"({
  "/ok.srt": {"body": "1\n00:00:01,000 --> 00:00:02,000\nA\n"},
  "/chunked.srt": {"body": "1\n00:00:01,000 --> 00:00:02,000\nA\n", "chunked": true},
  "/missing.srt": {"status": 404, "body": "<html>not found</html>"},
  "/broken.srt": {"status": 500, "body": "<html>server error</html>"},
  "/moved.srt": {"redirect": "/ok.srt"},
  "/dropped.srt": {"size": 100000, "drop_after": 5000},
  "/endless.srt": {"endless": true},
  "/stalled.srt": {"size": 1000, "drop_after": 0, "stall": 60},
  "/slow.srt": {"size": 100000, "drip": [100, 0.2]},
  "/fr.srt": {"body": "1\n00:00:03,000 --> 00:00:04,000\nF\n"}
})";
}

// The directory member is declared first, so it exists when the constructor body writes the
// certificates into it. A test has to check ok() before it uses the paths.
class Certificates {
public:
    Certificates() { ok_ = make_test_certificates(dir_.path()); }
    bool ok() const { return ok_; }
    std::string file(const char *name) const { return (dir_.path() / name).string(); }

private:
    TempDir dir_;
    bool ok_;
};

// One download and its expected outcome. When trust_test_ca is false the settings name no CA file,
// which is how an https case comes to fail on an otherwise good answer.
struct DownloadCase {
    const char *name;
    bool https;
    // Appended to the server's URL, or a whole URL: "{refused}", "{other_scheme}", "{file}", "{wrong_host}".
    std::string target;
    bool trust_test_ca;
    bool loaded;
};

class Download : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(Download, SavesOnlyACompleteAnswer) {
    const DownloadCase &c = GetParam();
    TempDir served;
    std::ofstream(served.path() / "local.srt") << SRT;
    Certificates certificates;
    ASSERT_TRUE(certificates.ok());
    InputServer server(srt_routes(), served.path().string(), c.https ? certificates.file("server.pem") : "",
                       c.https ? certificates.file("server.key") : "");
    ASSERT_FALSE(server.url().empty());

    std::string url = server.url() + c.target;
    if (c.target == "{refused}")
        url = "http://127.0.0.1:" + std::to_string(refusing_port()) + "/x.srt";
    else if (c.target == "{other_scheme}")
        url = "dict://127.0.0.1:" + server.url().substr(server.url().rfind(':') + 1) + "/ok.srt";
    else if (c.target == "{file}")
        url = "file://" + (served.path() / "local.srt").string();
    else if (c.target == "{wrong_host}")
        url = "https://localhost:" + server.url().substr(server.url().rfind(':') + 1) + "/ok.srt";

    TempDir cache;
    NotifyRecorder recorder;
    LoadSpy spy;
    SubtitleInputer inputer(cache.path().string(), nullptr);
    inputer.add_notify_listener(&recorder);
    inputer.add_subtitle_load_listener(&spy);
    DownloadSettings settings;
    // Low limits end the endless and stalled cases well before WAIT_MS: the body may reach 65536
    // bytes, and a silent transfer is given up after one second.
    settings.max_bytes = 64 * 1024;
    settings.stall_seconds = 1;
    if (c.trust_test_ca)
        settings.ca_file = certificates.file("ca.pem");
    inputer.set_download_settings(settings);
    Elements elements;
    elements.add("en", url, true);
    ASSERT_TRUE(inputer.start(elements.list()));
    // True means that the load was begun, not that it worked. The failing cases pass this line as
    // well and show their outcome in the notification awaited below.
    ASSERT_TRUE(inputer.load_default());

    EXPECT_EQ(load_result(recorder, "en"), c.loaded ? 1 : 0) << url;
    // There is no further wait, so by the time the result is announced the load listener must have
    // been told and the file of a failed download removed.
    std::vector<std::filesystem::path> files = files_under(cache.path());
    if (c.loaded) {
        ASSERT_EQ(spy.loads().size(), 1u);
        EXPECT_EQ(spy.loads()[0].content, SRT);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(read_file(files[0]), SRT);
    } else {
        EXPECT_TRUE(spy.loads().empty()) << "the parser heard of a failed download";
        // The message is evaluated only when the check fails, so files[0] is not touched while the
        // list is empty.
        EXPECT_TRUE(files.empty()) << files[0];
    }
    EXPECT_EQ(recorder.count(NOTIFY_SUBTITLE_LOAD_RESULT), 1);
    inputer.stop();
    // Stopping removes the shared "subtitle" directory too, once no other inputer has files in it.
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "subtitle"));
}

// Several cases differ from a passing one in a single point. The redirect leads to /ok.srt, so
// following it would load; https_untrusted_ca asks the same URL path as https_trusted but without
// the CA file.
INSTANTIATE_TEST_SUITE_P(
    Subtitle, Download,
    ::testing::Values(DownloadCase{"ok", false, "/ok.srt", false, true},
                      DownloadCase{"chunked", false, "/chunked.srt", false, true},
                      DownloadCase{"not_found_page", false, "/missing.srt", false, false},
                      DownloadCase{"server_error_page", false, "/broken.srt", false, false},
                      DownloadCase{"redirect_not_followed", false, "/moved.srt", false, false},
                      DownloadCase{"dropped_mid_body", false, "/dropped.srt", false, false},
                      DownloadCase{"endless_body", false, "/endless.srt", false, false},
                      DownloadCase{"stalled", false, "/stalled.srt", false, false},
                      DownloadCase{"refused", false, "{refused}", false, false},
                      DownloadCase{"other_scheme", false, "{other_scheme}", false, false},
                      DownloadCase{"local_file", false, "{file}", false, true},
                      DownloadCase{"https_trusted", true, "/ok.srt", true, true},
                      DownloadCase{"https_untrusted_ca", true, "/ok.srt", false, false},
                      DownloadCase{"https_wrong_host", true, "{wrong_host}", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Names that would leave the directory, collide or cannot be files.
TEST(SubtitleCache, HostileNamesStayInsideTheInputersDirectory) {
    InputServer server(srt_routes(), ".");
    ASSERT_FALSE(server.url().empty());
    TempDir root;
    std::filesystem::path cache = root.path() / "cache";
    std::filesystem::create_directories(cache);
    NotifyRecorder recorder;
    LoadSpy spy;
    SubtitleInputer inputer(cache.string(), nullptr);
    inputer.add_notify_listener(&recorder);
    inputer.add_subtitle_load_listener(&spy);
    struct Name {
        std::string name;
        bool loads;
    };
    // The length limit applies to the encoded name. 300 letters stay 300 bytes, and 100 slashes
    // become "%2F" a hundred times, also 300 bytes; both exceed the 255 bytes a file name may
    // usually have, while 255 letters just fit. The dotted and slashed names load because encoding
    // makes them plain file names.
    const std::vector<Name> names = {{"../../x", true}, {"/x", true},       {"a/b", true},
                                     {"..", true},      {".", true},        {"%2E%2E", true},
                                     {"", false},       {std::string(300, 'a'), false},
                                     {std::string(100, '/'), false}, {std::string(255, 'b'), true}};
    Elements elements;
    for (const Name &n : names)
        elements.add(n.name, server.url() + "/ok.srt");
    inputer.start(elements.list());
    for (const Name &n : names) {
        // A name that cannot be a file is refused in the call itself, yet it still gets a result
        // notification of 0.
        EXPECT_EQ(inputer.load_subtitle(n.name), n.loads) << n.name;
        // Waiting for the result before the next name matters, since a new load would abort the
        // one still running.
        EXPECT_EQ(load_result(recorder, n.name), n.loads ? 1 : 0) << n.name;
    }
    std::set<std::string> paths;
    for (const LoadSpy::Load &load : spy.loads()) {
        std::filesystem::path path(load.path);
        EXPECT_EQ(path.filename().string(), SubtitleCacheSlot::encode_file_name(load.name));
        // Two levels up from the file is "subtitle"; the level between belongs to this one
        // inputer.
        EXPECT_EQ(path.parent_path().parent_path(), cache / "subtitle") << load.path;
        EXPECT_EQ(load.content, SRT) << load.name;
        paths.insert(load.path);
    }
    // The set drops equal paths, so a smaller set means that one download overwrote another.
    EXPECT_EQ(paths.size(), spy.loads().size()) << "two names share a file";
    // The search starts at root, one level above the cache, so that a file which climbed out of
    // the cache would be found as well.
    for (const auto &file : files_under(root.path()))
        EXPECT_EQ(file.parent_path().parent_path(), cache / "subtitle") << file;
    inputer.stop();
    EXPECT_TRUE(files_under(root.path()).empty());
    EXPECT_TRUE(std::filesystem::exists(cache));
}

TEST(SubtitleCache, EncodesEveryByteThatIsNoPlainNameCharacter) {
    EXPECT_EQ(SubtitleCacheSlot::encode_file_name("en-US_2.srt"), "en-US_2.srt");
    // Encoding the leading dot is enough to stop the name from meaning the parent directory; later
    // dots stay as they are.
    EXPECT_EQ(SubtitleCacheSlot::encode_file_name(".."), "%2E.");
    // The first dot gives %2E, the second stays, the slash gives %2F and the space %20.
    EXPECT_EQ(SubtitleCacheSlot::encode_file_name("../a b"), "%2E.%2Fa%20b");
    // Encoding the percent sign itself keeps names apart: "%2E%2E" turns into "%252E%252E" and
    // cannot meet the encoding of a dotted name.
    EXPECT_EQ(SubtitleCacheSlot::encode_file_name("%"), "%25");
    // Encoding works on bytes, so one accented letter of two UTF-8 bytes gives two escapes.
    EXPECT_EQ(SubtitleCacheSlot::encode_file_name("\xC3\xA9"), "%C3%A9");
}

TEST(SubtitleCache, TwoInputersOnOneCacheKeepTheirOwnFiles) {
    InputServer server(srt_routes(), ".");
    ASSERT_FALSE(server.url().empty());
    TempDir cache;
    std::filesystem::create_directories(cache.path() / "subtitle" / "leftover");
    // A directory that no running inputer owns, as an earlier run would leave it. It must be
    // cleared, while the directories of the two inputers below must not be.
    std::ofstream(cache.path() / "subtitle" / "leftover" / "en") << "old";
    NotifyRecorder recorders[2];
    LoadSpy spies[2];
    // Held by pointer so that the first inputer can be destroyed while the second still has its
    // file.
    auto first = std::make_unique<SubtitleInputer>(cache.path().string(), nullptr);
    SubtitleInputer second(cache.path().string(), nullptr);
    SubtitleInputer *inputers[2] = {first.get(), &second};
    Elements elements[2];
    elements[0].add("en", server.url() + "/ok.srt", true);
    elements[1].add("en", server.url() + "/fr.srt", true);
    for (int i = 0; i < 2; ++i) {
        inputers[i]->add_notify_listener(&recorders[i]);
        inputers[i]->add_subtitle_load_listener(&spies[i]);
        inputers[i]->start(elements[i].list());
    }
    // One load is started from another thread so that both inputers may set up their directories
    // under the same cache at the same time.
    auto loading = std::async(std::launch::async, [&] { return inputers[0]->load_default(); });
    EXPECT_TRUE(inputers[1]->load_default());
    EXPECT_TRUE(loading.get());
    ASSERT_EQ(load_result(recorders[0], "en"), 1);
    ASSERT_EQ(load_result(recorders[1], "en"), 1);
    ASSERT_EQ(spies[0].loads().size(), 1u);
    ASSERT_EQ(spies[1].loads().size(), 1u);
    EXPECT_EQ(spies[0].loads()[0].content, SRT);
    EXPECT_EQ(spies[1].loads()[0].content, FR);
    // Both elements are named "en", so the paths can differ only by the inputers' own directories.
    EXPECT_NE(spies[0].loads()[0].path, spies[1].loads()[0].path);

    first->stop();
    EXPECT_FALSE(std::filesystem::exists(spies[0].loads()[0].path));
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "subtitle" / "leftover")) << "leftovers stay";
    // The first stop must spare the file of an inputer that is still running.
    EXPECT_EQ(read_file(spies[1].loads()[0].path), FR);
    first.reset();
    second.stop();
    // With the last inputer stopped, nothing is left to keep the shared directory for.
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "subtitle"));
}

TEST(SubtitleCache, NoCacheDirectoryOrAnUnusableOneFailsTheLoad) {
    InputServer server(srt_routes(), ".");
    TempDir root;
    // No directory can be made below a plain file, which gives a cache path that is set but cannot
    // be used.
    std::ofstream(root.path() / "plain_file") << "x";
    for (const std::string &cache : {std::string(), (root.path() / "plain_file").string()}) {
        NotifyRecorder recorder;
        SubtitleInputer inputer(cache, nullptr);
        inputer.add_notify_listener(&recorder);
        Elements elements;
        elements.add("en", server.url() + "/ok.srt", true);
        inputer.start(elements.list());
        EXPECT_FALSE(inputer.load_default()) << cache;
        EXPECT_EQ(load_result(recorder, "en"), 0) << cache;
        inputer.stop();
    }
    EXPECT_EQ(read_file(root.path() / "plain_file"), "x");
    // The load fails before anything goes out to the server, because there is nowhere to put the
    // answer.
    EXPECT_TRUE(server.settled_requests(0).empty());
}

// Members are destroyed in reverse order, so the inputer goes before the recorder and the spy it
// reports to. The selected element is the slow one, which leaves load_default with a transfer
// still running when a test takes its next step.
struct Switching : ::testing::Test {
    void SetUp() override {
        ASSERT_FALSE(server.url().empty());
        inputer.add_notify_listener(&recorder);
        inputer.add_subtitle_load_listener(&spy);
        elements.add("en", server.url() + "/slow.srt", true)
            .add("fr", server.url() + "/fr.srt")
            .add("bad", server.url() + "/missing.srt")
            .add("stalled", server.url() + "/stalled.srt");
        inputer.start(elements.list());
    }

    InputServer server{srt_routes(), "."};
    TempDir cache;
    NotifyRecorder recorder;
    LoadSpy spy;
    SubtitleInputer inputer{cache.path().string(), nullptr};
    Elements elements;
};

TEST_F(Switching, TheOldTransferEndsBeforeTheNewRequest) {
    ASSERT_TRUE(inputer.load_default());
    // The request must have reached the server before the switch; otherwise there might be no
    // transfer to abort and the order below would prove nothing.
    ASSERT_EQ(server.settled_requests(1).size(), 1u);
    ASSERT_TRUE(inputer.load_subtitle("fr"));
    EXPECT_EQ(load_result(recorder, "en"), 0);
    EXPECT_EQ(load_result(recorder, "fr"), 1);

    std::vector<Notification> results = recorder.of(NOTIFY_SUBTITLE_LOAD_RESULT);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].text(0), "en");
    std::vector<ServedRequest> fr = server.requests_of("/fr.srt");
    ASSERT_EQ(fr.size(), 1u);
    // The client's notification and the server's request log use the same monotonic clock, so the
    // two times can be compared directly.
    EXPECT_LT(monotonic_seconds(results[0].time), fr[0].time) << "the new request went out first";
    ASSERT_EQ(spy.loads().size(), 1u);
    EXPECT_EQ(spy.loads()[0].name, "fr");
    std::vector<std::filesystem::path> files = files_under(cache.path());
    ASSERT_EQ(files.size(), 1u) << "the aborted file stays";
    EXPECT_EQ(files[0].filename(), "fr");
}

TEST_F(Switching, TheCurrentNameLoadsAgainOnlyAfterAFailure) {
    ASSERT_TRUE(inputer.load_subtitle("fr"));
    ASSERT_EQ(load_result(recorder, "fr"), 1);
    // Asking for the loaded name again succeeds without a new transfer; the request count below
    // proves it.
    EXPECT_TRUE(inputer.load_subtitle("fr"));
    ASSERT_TRUE(inputer.load_subtitle("bad"));
    ASSERT_EQ(load_result(recorder, "bad"), 0);
    ASSERT_TRUE(inputer.load_subtitle("bad"));
    // The second result for "bad" is awaited by number, since the first one already matches the
    // name.
    ASSERT_EQ(load_result(recorder, "bad", 2), 0);
    // Three requests are due: one for "fr" and two for "bad".
    server.settled_requests(3);
    EXPECT_EQ(server.requests_of("/fr.srt").size(), 1u) << "a loaded subtitle was fetched again";
    EXPECT_EQ(server.requests_of("/missing.srt").size(), 2u) << "a failed subtitle was not fetched again";
    EXPECT_EQ(spy.loads().size(), 1u);
}

TEST_F(Switching, AnUnknownNameFailsAndKeepsTheCurrentLoad) {
    ASSERT_TRUE(inputer.load_subtitle("fr"));
    ASSERT_EQ(load_result(recorder, "fr"), 1);
    EXPECT_FALSE(inputer.load_subtitle("de"));
    EXPECT_EQ(load_result(recorder, "de"), 0);
    // "fr" must still count as the current, loaded subtitle after the refused name. Had that name
    // replaced it, this call would send a second request.
    EXPECT_TRUE(inputer.load_subtitle("fr"));
    EXPECT_EQ(server.settled_requests(1).size(), 1u);
}

TEST_F(Switching, StopEndsAStalledTransferAtOnce) {
    ASSERT_TRUE(inputer.load_subtitle("stalled"));
    // Makes sure that stop finds a transfer in progress and not one about to begin.
    ASSERT_EQ(server.settled_requests(1).size(), 1u);
    auto begin = std::chrono::steady_clock::now();
    inputer.stop();
    // The server stays silent for far longer than this limit, so stop has to interrupt the
    // transfer instead of waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_EQ(load_result(recorder, "stalled"), 0);
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "subtitle"));
}

// A load listener that holds the download thread until it is let go.
class HeldSpy : public ISubtitleLoadListener {
public:
    void on_subtitle_load_complete(const std::string &name, const std::string &) override {
        std::unique_lock<std::mutex> lock(mutex_);
        names_.push_back(name);
        entered_.notify_all();
        // The wait gives up the mutex, so wait_entered, release and names can run meanwhile. A
        // second call finds two names and passes straight through, so an unexpected extra load is
        // recorded instead of blocking the download thread.
        released_.wait(lock, [&] { return released_flag_ || names_.size() > 1; });
    }
    bool wait_entered() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers a callback that arrived before this wait began; a bare wait
        // would miss its signal.
        return entered_.wait_for(lock, std::chrono::milliseconds(WAIT_MS), [&] { return !names_.empty(); });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag stays set, so a release that comes before the listener waits is not lost.
        released_flag_ = true;
        released_.notify_all();
    }
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> lock(mutex_);
        return names_;
    }

private:
    std::mutex mutex_;
    std::condition_variable entered_, released_;
    bool released_flag_ = false;
    std::vector<std::string> names_;
};

TEST_F(Switching, LoadingWhileALoadListenerRuns) {
    HeldSpy held;
    inputer.add_subtitle_load_listener(&held);
    ASSERT_TRUE(inputer.load_subtitle("fr"));
    ASSERT_TRUE(held.wait_entered());
    // The switch needs its own thread: it blocks until the listener returns, and the listener
    // returns only after this thread calls release.
    auto switching = std::async(std::launch::async, [&] { return inputer.load_subtitle("bad"); });
    EXPECT_EQ(switching.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the switch did not wait for the running listener";
    held.release();
    EXPECT_TRUE(switching.get());
    EXPECT_EQ(load_result(recorder, "bad"), 0);
    // "bad" failed, so the listener heard of "fr" alone.
    EXPECT_EQ(held.names(), std::vector<std::string>{"fr"});
    // The listener is local to this test and ends before the fixture's inputer does, so it has to
    // be taken off first.
    inputer.remove_subtitle_load_listener(&held);
}

// Records which thread each report came on.
struct ThreadListener : IFileDownloaderListener {
    void on_complete(const std::string &, const std::string &) override { record("complete"); }
    void on_cancel(const std::string &, const std::string &) override { record("cancel"); }
    void on_start(const std::string &, const std::string &) override { record("start"); }
    void on_error(const std::string &, const std::string &, ErrorType) override { record("error"); }
    void record(const char *what) {
        // Reports may come from a download thread while a test reads the list, so both sides take
        // this mutex.
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(what, std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> reports;
};

TEST(FileDownloader, CancelledBeforeLoadReportsOnTheCallersThread) {
    InputServer server(srt_routes(), ".");
    TempDir dir;
    ThreadListener listener;
    {
        FileDownloader downloader(server.url() + "/ok.srt", (dir.path() / "a").string(), &listener, nullptr);
        downloader.cancel();
        // After an earlier cancel, load reports "cancel" within the call itself, without a "start"
        // and without a request.
        downloader.load();
        std::lock_guard<std::mutex> lock(listener.mutex);
        ASSERT_EQ(listener.reports.size(), 1u);
        EXPECT_EQ(listener.reports[0].first, "cancel");
        EXPECT_EQ(listener.reports[0].second, std::this_thread::get_id());
    }
    EXPECT_TRUE(server.settled_requests(0).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));
}

TEST(FileDownloader, CollapsesRepeatedSeparators) {
    ThreadListener listener;
    // Nothing is loaded here, so the URL does not matter; the path is already collapsed after
    // construction.
    FileDownloader downloader("file:///nowhere", "/tmp//a///b", &listener, nullptr);
    EXPECT_EQ(downloader.path(), "/tmp/a/b");
}

}  // namespace
