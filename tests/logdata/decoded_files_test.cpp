#include <gtest/gtest.h>

#include "logdata/decoded_files.h"

namespace sm {
namespace {

DataRecords Rows(size_t n) {
  DataRecords r;
  r.times.assign(n, 0);
  r.columns.push_back({"A", std::vector<double>(n, 1.0), std::vector<uint8_t>(n, 1)});
  return r;
}

TEST(DecodedFiles, KeepsWithinItsBudgetDroppingTheFileUsedLeastLately) {
  const FileIdentity one{1, 100, 5, 5};
  // Each file of 1000 rows takes a little over 17,000 bytes: three fit.
  DecodedFiles kept(60000);
  kept.Keep("a", one, Rows(1000));
  kept.Keep("b", one, Rows(1000));
  kept.Keep("c", one, Rows(1000));
  ASSERT_NE(kept.Find("a", one), nullptr);  // "b" is now the least lately used
  kept.Keep("d", one, Rows(1000));
  EXPECT_EQ(kept.Find("b", one), nullptr);
  for (const char* name : {"a", "c", "d"}) EXPECT_NE(kept.Find(name, one), nullptr) << name;
  EXPECT_LE(kept.Bytes(), 60000u);

  kept.Keep("huge", one, Rows(100000));  // larger than the whole budget
  EXPECT_EQ(kept.Find("huge", one), nullptr);
  EXPECT_NE(kept.Find("a", one), nullptr);
}

// Sized for a number of files: a first pass keeps no more than the floor;
// once files let go are asked for again, the budget follows the mean file
// within its bounds and none of the files asked for is dropped for room.
TEST(DecodedFiles, ABudgetForSoManyFilesHoldsThemWithinItsBounds) {
  const FileIdentity one{1, 100, 5, 5};
  struct Case {
    size_t floor, ceiling, hold, kept_of_six;
  } cases[] = {{20000, 1000000, 6, 6}, {20000, 1000000, 4, 4}, {20000, 40000, 6, 2}, {80000, 1000000, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    DecodedFiles kept(c.floor, c.ceiling);
    kept.HoldFiles(c.hold);
    for (int i = 0; i < 6; ++i) kept.Keep(std::to_string(i), one, Rows(1000));
    EXPECT_LE(kept.Bytes(), c.floor) << "one pass";
    for (int i = 0; i < 6; ++i)
      if (!kept.Find(std::to_string(i), one)) kept.Keep(std::to_string(i), one, Rows(1000));
    size_t found = 0;
    for (int i = 0; i < 6; ++i) found += kept.Find(std::to_string(i), one) != nullptr;
    EXPECT_EQ(found, c.kept_of_six);
    EXPECT_LE(kept.Bytes(), c.ceiling);
    EXPECT_GE(kept.Budget(), c.floor);
  }
}

TEST(DecodedFiles, AFileThatChangedIsNotServedAndIsForgotten) {
  const FileIdentity before{1, 100, 5, 5};
  DecodedFiles kept(1 << 20);
  for (const FileIdentity& changed : {FileIdentity{2, 100, 5, 5}, FileIdentity{1, 101, 5, 5},
                                      FileIdentity{1, 100, 6, 5}, FileIdentity{1, 100, 5, 6}}) {
    kept.Keep("a", before, Rows(10));
    EXPECT_EQ(kept.Find("a", changed), nullptr);
    EXPECT_EQ(kept.Find("a", before), nullptr) << "dropped once seen changed";
    EXPECT_EQ(kept.Bytes(), 0u);
  }
}

}  // namespace
}  // namespace sm
