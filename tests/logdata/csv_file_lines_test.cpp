#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logdata/csv_file_lines.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

std::vector<std::string> AllLines(CsvLines& lines) {
  std::vector<std::string> out;
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  return out;
}

// A file read block by block gives the lines and line numbers the whole
// text gives, where lines straddle blocks and one is longer than a block.
TEST(CsvFileLinesTest, BlocksGiveTheLinesOfTheWholeText) {
  std::string text = "\xEF\xBB\xBF" "date,T\r\n";
  for (int k = 0; text.size() < (3u << 20); ++k)
    text += "2010-01-01T00:00:00," + std::string(static_cast<size_t>(k % 97), '7') + (k % 3 ? "\n" : "\r\n");
  text += std::string((1u << 20) + 5, 'x') + "\n\n";
  text += "last line without an end";
  test::TempDir dir;
  CsvFileLines file(dir.Write("big.csv", text));
  std::vector<uint64_t> told;
  file.OnBlockRead([&](uint64_t bytes) { told.push_back(bytes); });
  CsvLineCursor whole(text);

  const std::vector<std::string> expected = AllLines(whole);
  EXPECT_EQ(AllLines(file), expected);
  EXPECT_EQ(file.line_number(), whole.line_number());
  EXPECT_EQ(expected.front(), "date,T");
  EXPECT_EQ(file.size(), text.size());
  ASSERT_GT(told.size(), 2u);
  EXPECT_EQ(told.back(), text.size());
}

TEST(CsvFileLinesTest, AMissingFileIsNamed) {
  test::TempDir dir;
  try {
    CsvFileLines file(dir / "none.csv");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "none.csv"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace sm
