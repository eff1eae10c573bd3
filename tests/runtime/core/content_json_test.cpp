// The content-JSON reader: what it accepts, and that every refusal names the file and the place.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/core/content_json.h"
#include "runtime/core/scene_loader.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

using rt::JsonLimits;

// A refused text with the whole error expected after the source name. Empty limits mean the
// reader's defaults, which the FarTooDeep case shows to include a depth of 64.
struct BadText {
  const char* name;
  std::string text;
  JsonLimits limits;
  std::string error;  // after "<file>: "
};

// Prints the name alone, since a failing case would otherwise print its text, which can be 200000
// brackets long.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class RefusedText : public ::testing::TestWithParam<BadText> {};

TEST_P(RefusedText, IsAnErrorNamingTheFileAndThePlace) {
  const BadText& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("data.json");
  // Binary mode keeps line breaks as single bytes on every platform, so size and position match
  // the text in memory. The unnamed stream closes at the end of the statement, so the file is
  // complete before it is read.
  std::ofstream(path, std::ios::binary) << c.text;
  rt::JsonRead r = rt::readJsonFile(path, c.limits);
  EXPECT_FALSE(r.ok());
  // The file exists but is bad; missing is kept for a path with no file, so a caller can tell the
  // two apart.
  EXPECT_FALSE(r.missing);
  EXPECT_TRUE(r.doc.is_null());
  EXPECT_EQ(r.error, path + ": " + c.error);
  // Text handed over directly is refused the same way, under the name it is given.
  EXPECT_EQ(rt::parseJsonText(c.text, "scene Scn_Test", c.limits).error, "scene Scn_Test: " + c.error);
}

// In TooDeep the brace is level 1 and the four brackets in columns 7 to 10 are levels 2 to 5, so
// column 10 is the first past the limit. An empty file is a parse error and does not count as
// missing. The lambda turns each name into a test name, so names must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    ContentJson, RefusedText,
    ::testing::Values(
        BadText{"BadLiteral", "{\"a\": 1,\n  \"b\": x}", {},
                "parse error at line 2, column 8: syntax error while parsing value - invalid literal; last read: "
                "'\"b\": x'"},
        BadText{"Empty", "", {},
                "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
        BadText{"Unclosed", "[1, 2", {},
                "parse error at line 1, column 6: syntax error while parsing array - unexpected end of input; "
                "expected ']'"},
        // Brackets inside strings do not count; the place is the container that goes too deep.
        BadText{"TooDeep", "{\"k\": \"[[[[[[\",\n \"v\": [[[[1]]]]}", {.maxDepth = 4},
                "nested deeper than 4 levels at line 2, column 10"},
        BadText{"FarTooDeep", std::string(100000, '[') + std::string(100000, ']'), {},
                "nested deeper than 64 levels at line 1, column 65"},
        BadText{"TooBig", "[1, 2, 3, 4, 5]", {.maxBytes = 10}, "15 bytes, more than the 10 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentJson, ReadsAFileWithinItsLimits) {
  TempDir dir;
  // Nesting of exactly maxDepth containers around a value is allowed.
  std::ofstream(dir.file("ok.json")) << R"({"a": [[[1]]], "s": "[[[[[[[["})";
  // The brace and three brackets make exactly 4 levels. The number inside adds none, and neither
  // do the brackets in the string.
  rt::JsonRead r = rt::readJsonFile(dir.file("ok.json"), {.maxDepth = 4});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.doc["a"][0][0][0], 1);
  EXPECT_EQ(r.doc["s"], "[[[[[[[[");
}

TEST(ContentJson, AMissingFileOrAFolderIsNamed) {
  TempDir dir;
  rt::JsonRead none = rt::readJsonFile(dir.file("none.json"));
  EXPECT_TRUE(none.missing);
  EXPECT_EQ(none.error, dir.file("none.json") + ": cannot read the file (there is none)");
  // An empty path is treated like a file that is not there.
  EXPECT_TRUE(rt::readJsonFile("").missing);

  std::filesystem::create_directory(dir.file("folder.json"));
  rt::JsonRead folder = rt::readJsonFile(dir.file("folder.json"));
  // A folder does exist at this path, so it is an error of its own kind and not a missing file.
  EXPECT_FALSE(folder.missing);
  EXPECT_EQ(folder.error, dir.file("folder.json") + " is a folder, not a file");
}

TEST(ContentJson, TheSceneLoaderPassesTheReadersErrorOn) {
  TempDir dir;
  std::ofstream(dir.file("scene.json")) << "{\"objects\": [\n  {\"name\": }]}";
  try {
    rt::loadContentJson(dir.file("scene.json"));
    // Without this the test would pass silently if the loader accepted the text, as the only other
    // check is in the handler.
    ADD_FAILURE() << "a bad scene file was read";
  } catch (const rt::SceneLoadError& e) {
    // The closing brace stands where a value should be, in column 12 of the second line. Only the
    // start is compared, leaving the rest of the parser's wording open.
    EXPECT_TRUE(std::string(e.what()).starts_with(dir.file("scene.json") + ": parse error at line 2, column 12"))
        << e.what();
  }
}

}  // namespace
}  // namespace sw::test
