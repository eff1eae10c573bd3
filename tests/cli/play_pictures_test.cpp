// `stuntway play --trace DIR --report-html FILE`: each level's drive drawn over its map and
// written as CSV, and the play as one self-contained HTML page.
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <glm/geometric.hpp>

#include "pictures/map_painter.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using namespace sw::pic;
using sw::test::runStuntway;

// The sum of the differences of the three channels, 0 for equal colours: (10, 20, 30) and (12, 17,
// 30) are 2 + 3 + 0 = 5 apart.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CsvRow {
  double time = 0;
  glm::vec3 p{0, 0, 0};
  float speed = 0;
  std::string event;
};

// The first line goes to header and each later line becomes a row, in the file's order. A line
// that does not read fails the test but is still added, with zeros for what was not read.
std::vector<CsvRow> readCsv(const std::string& path, std::string* header) {
  std::ifstream in(path);
  std::vector<CsvRow> rows;
  std::string line;
  std::getline(in, *header);
  while (std::getline(in, line)) {
    CsvRow r;
    char event[32] = "";
    // A sample's event field is empty, so sscanf gives 5 for it and 6 for a row with an event. The
    // width of 31 leaves room in the buffer for the closing null.
    int n = std::sscanf(line.c_str(), "%lf,%f,%f,%f,%f,%31s", &r.time, &r.p.x, &r.p.y, &r.p.z, &r.speed, event);
    EXPECT_GE(n, 5) << line;
    r.event = event;
    rows.push_back(r);
  }
  return rows;
}

// The closest the colour comes to the speed scale.
int offViridis(Rgb c) {
  int best = 1000;
  // The scale is tried at 101 whole speeds from 0 to 100, so a colour between two of them comes
  // out a little above 0.
  for (int i = 0; i <= 100; ++i) best = std::min(best, distance(c, speedColour(float(i), 100)));
  return best;
}

// One play of two levels serves every test of this fixture. The tests only read its files, and
// each first asserts that the run succeeded, since a failed play leaves nothing sound to look at.
class PlayPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder comes first because the command line is built from its paths. The profile in it
    // is fresh, which the coin figures checked in the report depend on.
    dir_ = new sw::test::TempDir;
    run_ = new sw::test::ProgramRun(runStuntway("play --levels 1-2 --quiet --profile " + dir_->file("p") + " --trace " +
                                                dir_->file("trace") + " --report-html " + dir_->file("report.html")));
  }
  static void TearDownTestSuite() {
    // The folder is kept until the last test is over, as the tests read the traces and the report
    // from it.
    delete run_;
    delete dir_;
  }
  static sw::test::TempDir* dir_;
  static sw::test::ProgramRun* run_;
};
sw::test::TempDir* PlayPictures::dir_ = nullptr;
sw::test::ProgramRun* PlayPictures::run_ = nullptr;

TEST_F(PlayPictures, EachLevelsDriveRunsFromTheStartToTheFinish) {
  ASSERT_EQ(run_->code, 0) << run_->out;
  for (int level : {1, 2}) {
    // The file names have three digits; the two zeros written here fit levels 1 to 9 only.
    const std::string stem = dir_->file("trace/level_00" + std::to_string(level));
    auto img = Image::loadPng(stem + ".png");
    ASSERT_TRUE(img) << stem;
    EXPECT_EQ(img->width(), 1024);
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, level);
    ASSERT_TRUE(map);
    MapOptions o;
    // The default options must give the size the play drew at, or the pixels looked up below are
    // the wrong ones.
    const MapProjection p = mapProjection(*map, o);
    // Inside the start ring the drive's line, in a colour of the speed scale.
    glm::vec2 s = p.toPixel(map->start.position);
    // A total difference of 30 over the three channels is let through here, while the finish below
    // has to match exactly.
    EXPECT_LE(offViridis(img->pixel(int(s.x), int(s.y))), 30) << "the trace passes through the start, level " << level;
    glm::vec2 f = p.toPixel(map->finish.position);
    EXPECT_EQ(img->pixel(int(f.x), int(f.y)), palette::finish);

    std::string header;
    auto rows = readCsv(stem + ".csv", &header);
    EXPECT_EQ(header, "time,x,y,z,speed,event");
    // This also makes sure that front() and back() below have a row to give.
    ASSERT_GT(rows.size(), 50u);
    EXPECT_LT(glm::length(rows.front().p - map->start.position), 1.5f) << "the first sample is at the start";
    // Equal times pass, so an event may share the time of the sample before it.
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i - 1].time, rows[i].time) << "row " << i;
    EXPECT_EQ(rows.back().event, "finished");
    // The end is compared in pixels of the picture, the start above in the level's own units.
    glm::vec2 end = p.toPixel(rows.back().p);
    EXPECT_LT(glm::length(end - f), 15) << "it finished at the finish";
    float fastest = 0;
    for (const auto& r : rows) fastest = std::max(fastest, r.speed);
    EXPECT_GT(fastest, 8) << "speeds are recorded";
  }
}

// Over the drives as played, no label of the trace pictures covers another or a mark of the drive
// (the finished square on the finish, the save points passed).
TEST_F(PlayPictures, TheDrivesLabelsCoverNoLabelAndNoMark) {
  ASSERT_EQ(run_->code, 0) << run_->out;
  for (int level : {1, 2}) {
    std::string header;
    DriveTrace trace;
    trace.level = level;
    for (const auto& r : readCsv(dir_->file("trace/level_00" + std::to_string(level) + ".csv"), &header)) {
      // The trace is rebuilt from the CSV: a row without an event is a sample, and a row with one
      // of the four named events is a mark. A row with another event becomes neither.
      if (r.event.empty()) trace.samples.push_back({r.time, r.p, r.speed});
      for (TraceEvent e : {TraceEvent::Fell, TraceEvent::Revived, TraceEvent::Held, TraceEvent::Finished})
        if (r.event == traceEventName(e)) trace.marks.push_back({e, r.time, r.p});
    }
    ASSERT_FALSE(trace.marks.empty());
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, level);
    ASSERT_TRUE(map);
    MapOptions o;
    // The options hold a pointer to the trace, which therefore has to outlive the mapLabels call.
    o.trace = &trace;
    const MapLabels m = mapLabels(*map, o);
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
      // Starting at i + 1 compares each pair once and no label with itself: 4 labels make 6 pairs.
      for (std::size_t j = i + 1; j < m.labels.size(); ++j)
        EXPECT_FALSE(m.labels[i].box.overlaps(m.labels[j].box)) << m.labels[i].text << " / " << m.labels[j].text;
      for (const Box& mark : m.marks) EXPECT_FALSE(m.labels[i].box.overlaps(mark)) << m.labels[i].text << ", level " << level;
    }
  }
}

TEST_F(PlayPictures, TheHtmlReportParsesWithOneRowPerLevelAndItsPicturesInside) {
  ASSERT_EQ(run_->code, 0) << run_->out;
  const std::string html = slurp(dir_->file("report.html"));
  ASSERT_FALSE(html.empty());
  // The parser's messages are silenced because libxml2 reports HTML5 tags such as section as
  // unknown. NONET keeps it from fetching anything.
  htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), "report.html", "utf-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  auto count = [&](const char* xpath) {
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
    // With no node set the count is -1, so an expression that does not evaluate cannot pass where
    // 0 is expected.
    int n = r && r->nodesetval ? r->nodesetval->nodeNr : -1;
    xmlXPathFreeObject(r);
    return n;
  };
  auto text = [&](const char* xpath) {
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
    std::string s;
    if (r && r->nodesetval && r->nodesetval->nodeNr > 0) {
      // The content belongs to the caller: it is copied into the string and then released with
      // xmlFree. With no match the string stays empty.
      xmlChar* c = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
      s = reinterpret_cast<const char*>(c);
      xmlFree(c);
    }
    xmlXPathFreeObject(r);
    return s;
  };
  EXPECT_EQ(count("//table[@id='levels']/tbody/tr"), 2);
  EXPECT_EQ(text("//table[@id='levels']/tbody/tr[1]/td[1]"), "1");
  EXPECT_EQ(text("//table[@id='levels']/tbody/tr[2]/td[3]"), "completed");
  // The menu's welcome bonus and day 1 of the daily bonus, each doubled by video (2200), then
  // the levels' 100 and 300, doubled as well.
  EXPECT_EQ(text("//table[@id='levels']/thead/tr/th[10]"), "holds");
  EXPECT_EQ(text("//table[@id='levels']/thead/tr/th[11]"), "hold time (s)");
  // 2200 and twice 100 make 2400; twice 300 more makes the 3000 of the next line.
  EXPECT_EQ(text("//table[@id='levels']/tbody/tr[2]/td[12]"), "2400") << "coins before level 2";
  EXPECT_EQ(text("//table[@id='levels']/tbody/tr[2]/td[13]"), "3000") << "coins after level 2 (both double-reward videos watched)";
  EXPECT_EQ(count("//section/img[starts-with(@src, 'data:image/png;base64,')]"), 2);
  // The coins chart is the svg without an id, the difficulty chart the one with it. Matching by
  // local-name() works whether or not the parser gives the tags a namespace.
  EXPECT_EQ(count("//*[local-name()='svg'][not(@id)]//*[local-name()='path']"), 1) << "the coins line";
  // The campaign's difficulty from the committed sweep: the careful and the reckless driver's
  // lines, the two levels played shaded.
  EXPECT_EQ(count("//*[local-name()='svg'][@id='difficulty']//*[local-name()='path']"), 2);
  EXPECT_EQ(count("//*[local-name()='svg'][@id='difficulty']//*[local-name()='rect']"), 2);
  EXPECT_NE(text("//ul[@id='summary']").find("2 of 2 levels completed"), std::string::npos);
  // Self-contained: nothing to fetch.
  EXPECT_EQ(count("//script[@src] | //link[@href] | //img[not(starts-with(@src, 'data:'))]"), 0);
  // The context refers to the document, so it is freed first.
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
}

struct BadOutput {
  const char* option;
  const char* path;
  const char* message;
};
void PrintTo(const BadOutput& c, std::ostream* os) { *os << c.option; }

class PlayPictureOutputs : public ::testing::TestWithParam<BadOutput> {};

// Both outputs fail with code 2 and a message that names the path as it was given.
TEST_P(PlayPictureOutputs, AnUnwritablePlaceIsReported) {
  sw::test::TempDir dir;
  auto r = runStuntway("play --level 1 --quiet --profile " + dir.file("p") + " " + GetParam().option + " " +
                       GetParam().path);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// /dev/null is not a folder, so nothing can be created under it, whoever runs the test. The names
// come from the index because GoogleTest takes no dashes in them; a third case would need a name
// of its own.
INSTANTIATE_TEST_SUITE_P(Outputs, PlayPictureOutputs,
                         ::testing::Values(BadOutput{"--trace", "/dev/null/trace", "cannot create /dev/null/trace"},
                                           BadOutput{"--report-html", "/nonexistent/dir/r.html",
                                                     "cannot write the report /nonexistent/dir/r.html"}),
                         [](const auto& info) { return info.index == 0 ? std::string("trace") : std::string("html"); });

// "-" is standard output for the HTML page as for the JSON report; the timeline then goes to
// standard error.
TEST(PlayReportHtml, ADashWritesThePageToStandardOutput) {
  sw::test::TempDir dir;
  // Without --quiet the timeline is printed too, so this shows that it stays out of the page.
  auto r = sw::test::runStuntwayStreams("play --level 1 --report-html - --profile " + dir.file("p"), dir.path());
  ASSERT_EQ(r.code, 0) << r.err;
  // rfind from position 0 finds the text only at the very start, so nothing may come before the
  // page.
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("</html>"), std::string::npos);
  EXPECT_NE(r.err.find("1 of 1 levels completed"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("-")));
}

// A place that takes the open but no write fails before the play, with the system's reason.
TEST(PlayReportHtml, AFileThatRefusesWritesFailsBeforeThePlay) {
  sw::test::TempDir dir;
  for (const char* option : {"--report", "--report-html"}) {
    auto r = sw::test::runStuntwayStreams(std::string("play --level 1 ") + option + " /proc/version --profile " + dir.file("p"),
                                          dir.path());
    EXPECT_EQ(r.code, 2) << option;
    EXPECT_NE(r.err.find("cannot write the report /proc/version: "), std::string::npos) << r.err;
    // The play is not quiet, so a level that had begun would have left its start line.
    EXPECT_EQ(r.out.find("level 1 start"), std::string::npos) << "the level was played first";
  }
}

}  // namespace
