// SubRip text to cues, and reading from files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "capture_log.h"
#include "module/subtitle/parse/sub_rip_parser.h"
#include "scripted_server.h"
#include "srt_cases.h"

using namespace ZMedia;
using ZMedia::test::srt_cases;
using ZMedia::test::SrtCase;

namespace {

// The byte length after the quoted text reveals a trailing space or carriage return that would be
// hard to spot in a failure message.
std::string show(const std::vector<SubRipCue> &cues) {
    std::ostringstream out;
    for (const SubRipCue &cue : cues)
        out << "[" << cue.start << "-" << cue.end << " \"" << cue.text << "\" (" << cue.text.size() << ")] ";
    return out.str();
}

// Sizes are compared first because the loop indexes both vectors by the size of a. Order counts
// too: the same cues in another order are not the same.
bool same(const std::vector<SubRipCue> &a, const std::vector<SubRipCue> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].start != b[i].start || a[i].end != b[i].end || a[i].text != b[i].text)
            return false;
    return true;
}

class SubRipParserCases : public ::testing::TestWithParam<SrtCase> {};

TEST_P(SubRipParserCases, GivesTheCues) {
    SubRipParser parser(nullptr);
    std::istringstream in(GetParam().input);
    parser.read_cues(in);
    EXPECT_TRUE(same(parser.cue_items(), GetParam().cues))
        << "got " << show(parser.cue_items()) << "\nwant " << show(GetParam().cues);
}

// The case name becomes part of the test name, so gtest needs names that are unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Srt, SubRipParserCases, ::testing::ValuesIn(srt_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SubRipParser, DroppedCuesAreLoggedWithTheirLine) {
    test::CaptureLog log;
    SubRipParser parser(&log);
    std::istringstream in("1\n00:00:03,000 --> 00:00:02,000\nA\n\n2\n00:00:01 --> 00:00:02,000\nB\n");
    parser.read_cues(in);
    EXPECT_TRUE(parser.cue_items().empty());
    int dropped = 0;
    for (auto &[level, line] : log.lines())
        if (line.find("subtitle cue dropped") != std::string::npos) {
            ++dropped;
            EXPECT_TRUE(line.find("line=2") != std::string::npos || line.find("line=6") != std::string::npos)
                << line;
        }
    EXPECT_EQ(dropped, 2);
}

TEST(SubRipParser, ReadsAFileAndRefusesAMissingOne) {
    test::TempDir dir;
    std::string path = (dir.path() / "a.srt").string();
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the parser opens the path.
    std::ofstream(path, std::ios::binary) << srt_cases()[0].input;
    SubRipParser parser(nullptr);
    ASSERT_TRUE(parser.read_cue_file(path));
    EXPECT_TRUE(same(parser.cue_items(), srt_cases()[0].cues));

    EXPECT_FALSE(parser.read_cue_file((dir.path() / "missing.srt").string()));
    // The parser still held the cues of the good file, so an empty list shows that a failed open
    // clears them.
    EXPECT_TRUE(parser.cue_items().empty());
}

TEST(SubRipParser, ReadingAgainReplacesTheCues) {
    SubRipParser parser(nullptr);
    std::istringstream first(srt_cases()[0].input), second("1\n00:00:09,000 --> 00:00:10,000\nZ\n");
    parser.read_cues(first);
    parser.read_cues(second);
    // Had the second read appended, the first input's cues would still stand before this one.
    EXPECT_TRUE(same(parser.cue_items(), {{9000, 10000, "Z"}})) << show(parser.cue_items());
}

}  // namespace
