/*
 * Tests how UpdateImportedAirspace turns a list of imported series into a generated airspace
 * inside an IniFile: an entry under Airspaces, one report column per series defined as a daily
 * mean, and charts whose panes group series by unit. Each test builds an IniFile from text, calls
 * UpdateImportedAirspace, then reads the keys back with ReadString, ReadBool and Keys. Repeated
 * calls must add only new series, keep what the user edited, and leave an airspace the user wrote
 * untouched. IsExpressionSeriesName and kMaxGeneratedColumns limit which series become columns.
 */
#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "logdata/imported_airspace.h"

namespace sm {
namespace {

// Each pair becomes a SeriesDescription with the name in both of its first two fields, 0 in the
// third and the unit last.
std::vector<SeriesDescription> Series(const std::vector<std::pair<std::string, std::string>>& names_units) {
  std::vector<SeriesDescription> out;
  for (const auto& [name, units] : names_units) out.push_back({name, name, 0, units});
  return out;
}

TEST(ImportedAirspace, ASiteWithoutAirspaceGetsColumnsAndPanesByUnit) {
  IniFile ini = IniFile::FromText("[Site]\r\nProcID=Weather\r\n");
  // Five of one unit: four share a pane and its axis, the fifth goes to the
  // right axis of the next pane with room; a series without a unit shares
  // its pane with nothing.
  auto change = UpdateImportedAirspace(ini, "Weather",
                                       Series({{"T1", "°C"}, {"Rain", ""}, {"T2", "°C"}, {"RH", "%"}, {"T3", "°C"},
                                               {"T4", "°C"}, {"T5", "°C"}, {"Wind", ""}, {"Gust", ""}}));
  EXPECT_EQ(change.airspace, "Weather");
  EXPECT_EQ(change.added.size(), 9u);
  EXPECT_TRUE(change.not_shown.empty());
  EXPECT_EQ(ini.ReadString("Airspaces", "A1"), "Weather");
  EXPECT_TRUE(ini.ReadBool("Weather", "Generated", false));
  // ReportCols lists every series in the order given, including those without a unit.
  EXPECT_EQ(ini.ReadString("Weather", "ReportCols"), "T1,Rain,T2,RH,T3,T4,T5,Wind,Gust");
  EXPECT_EQ(ini.ReadString("Report Columns", "T1"), "@AVE(T1)[1,°C,Daily mean of T1]");
  EXPECT_EQ(ini.ReadString("Report Columns", "Rain"), "@AVE(Rain)[1,,Daily mean of Rain]");

  // Nine series need five panes, and they are split over two charts: Chart 1 takes three panes and
  // Chart 2 the other two.
  EXPECT_EQ(ini.ReadString("Weather", "Charts"), "Chart 1,Chart 2");
  EXPECT_EQ(ini.Keys("Chart 1"), (std::vector<std::string>{"Pane1", "Pane2", "Pane3"}));
  // The fields run left title, left unit, right title, right unit, then a number and the pane's
  // series in parentheses; the number is 33 in the three-pane chart and 50 in the two-pane one.
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane1"), "NoTitle,°C,NoTitle,,33(T1,T2,T3,T4)");
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane2"), "Rain,,NoTitle,,33(Rain)");
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane3"), "RH,%,T5,°C,33(RH,T5)");
  EXPECT_EQ(ini.ReadString("Chart 2", "Pane1"), "Wind,,NoTitle,,50(Wind)");
  EXPECT_EQ(ini.ReadString("Chart 2", "Pane2"), "Gust,,NoTitle,,50(Gust)");
  // T5 is the fifth °C series, so it goes to the right axis of Pane3, whose left axis holds RH.
  EXPECT_EQ(ini.ReadString("Chart Series", "T5"), "T5[0,1,Right,10]");
  EXPECT_EQ(ini.ReadString("Chart Series", "Wind"), "Wind[0,1,Left,14]");
  EXPECT_EQ(ini.ReadString("Chart Series", "T3"), "T3[0,1,Left,4]");
}

TEST(ImportedAirspace, LaterImportsAddOnlyWhatIsNewAndKeepTheUsersEdits) {
  IniFile ini = IniFile::FromText("[Site]\r\nProcID=F\r\n");
  UpdateImportedAirspace(ini, "Farm (old), 2", Series({{"Temp", "C"}}));
  // Parentheses and commas are dropped from the given name, so "Farm (old), 2" becomes "Farm old
  // 2".
  EXPECT_EQ(ini.ReadString("Airspaces", "A1"), "Farm old 2");
  const std::string airspace = "Farm old 2";
  ini.WriteString("Report Columns", "Temp", "@MAX(Temp)[2,C,Highest]");  // the user's own

  // Once a generated airspace exists, the name passed in is not used and the existing airspace is
  // updated.
  auto again = UpdateImportedAirspace(ini, "ignored", Series({{"Temp", "C"}}));
  EXPECT_FALSE(again.Changed());

  auto more = UpdateImportedAirspace(ini, "ignored", Series({{"Temp", "C"}, {"Hum", "%"}, {"Bad name", ""}}));
  EXPECT_EQ(more.airspace, airspace);
  EXPECT_EQ(more.added, std::vector<std::string>{"Hum"});
  // "Bad name" contains a space, so IsExpressionSeriesName rejects it and it is reported in
  // not_shown instead of being added.
  EXPECT_EQ(more.not_shown, std::vector<std::string>{"Bad name"});
  EXPECT_EQ(ini.ReadString(airspace, "ReportCols"), "Temp,Hum");
  // The user's own definition of Temp survives the update.
  EXPECT_EQ(ini.ReadString("Report Columns", "Temp"), "@MAX(Temp)[2,C,Highest]");
  EXPECT_EQ(ini.ReadString(airspace, "Charts"), "Chart 1");
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane1"), "Temp,C,NoTitle,,50(Temp)");
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane2"), "Hum,%,NoTitle,,50(Hum)");
  EXPECT_EQ(ini.Keys("Airspaces").size(), 1u);
}

TEST(ImportedAirspace, KeysOfSeriesOfOneStemHaveShortNamesOfTheirOwn) {
  IniFile ini = IniFile::FromText("");
  UpdateImportedAirspace(ini, "W", Series({{"a_max", "C"}, {"a_min", "C"}, {"a_mean", "C"}, {"aMin", "C"}, {"Hum", "%"}}));
  // Each key drops the underscore and capitalises the next letter, so a_max becomes aMax. The
  // series actually named aMin would clash with the key made from a_min, so it gets aMin2.
  EXPECT_EQ(ini.ReadString("W", "ReportCols"), "aMax,aMin,aMean,aMin2,Hum");
  // The definition keeps the original series name even though its key is shortened.
  EXPECT_EQ(ini.ReadString("Report Columns", "aMin"), "@AVE(a_min)[1,C,Daily mean of a_min]");
  EXPECT_EQ(ini.ReadString("Report Columns", "aMin2"), "@AVE(aMin)[1,C,Daily mean of aMin]");
  EXPECT_EQ(ini.ReadString("Chart 1", "Pane1"), "NoTitle,C,NoTitle,,50(aMax,aMin,aMean,aMin2)");
  EXPECT_EQ(ini.ReadString("Chart Series", "aMean"), "a_mean[0,1,Left,4]");

  // A later import knows the series by their definitions: nothing is added
  // twice, and a site made before keeps its keys.
  EXPECT_FALSE(UpdateImportedAirspace(ini, "W", Series({{"a_max", "C"}, {"aMin", "C"}})).Changed());
  // This older site stores its key t_max with the underscore; that key is kept as it is, and only
  // the new series receives a shortened key.
  IniFile old = IniFile::FromText("[Airspaces]\r\nA1=W\r\n[W]\r\nGenerated=1\r\nReportCols=t_max\r\n"
                                  "Charts=Chart 1\r\n[Report Columns]\r\nt_max=@AVE(t_max)\r\n"
                                  "[Chart 1]\r\nPane1=t_max,C,NoTitle,,100(t_max)\r\n");
  auto change = UpdateImportedAirspace(old, "W", Series({{"t_max", "C"}, {"t_min", "C"}}));
  EXPECT_EQ(change.added, std::vector<std::string>{"t_min"});
  EXPECT_EQ(old.ReadString("W", "ReportCols"), "t_max,tMin");
}

TEST(ImportedAirspace, AnAirspaceTheUserWroteIsLeftAlone) {
  // A1 names an airspace section with no Generated flag, so the update must not touch it.
  const std::string text = "[Site]\r\nProcID=F\r\n[Airspaces]\r\nA1=House 1(H1)\r\n";
  IniFile ini = IniFile::FromText(text);
  auto change = UpdateImportedAirspace(ini, "Farm", Series({{"Temp", "C"}}));
  EXPECT_TRUE(change.airspace.empty());
  EXPECT_FALSE(change.Changed());
  // The text must come back byte for byte, CRLF line endings included.
  EXPECT_EQ(ini.ToText(), text);
}

TEST(ImportedAirspace, NamesAnExpressionCanRead) {
  for (const char* good : {"Temp", "t_1", "RH2", "A"}) EXPECT_TRUE(IsExpressionSeriesName(good)) << good;
  // "Interval" and "numdays" consist only of letters but are still rejected; the others fail
  // because of an empty name, a leading digit, a space or punctuation.
  for (const char* bad : {"", "1st", "Temp (C)", "wind-speed", "#TEMP", "~x", "Column 3", "Interval", "numdays"})
    EXPECT_FALSE(IsExpressionSeriesName(bad)) << bad;
}

TEST(ImportedAirspace, ColumnsStopAtWhatTheGridShows) {
  IniFile ini = IniFile::FromText("");
  std::vector<std::pair<std::string, std::string>> many;
  for (int k = 1; k <= 30; ++k) many.push_back({"S" + std::to_string(k), "u"});
  auto change = UpdateImportedAirspace(ini, "Big", Series(many));
  EXPECT_EQ(change.added.size(), kMaxGeneratedColumns);
  // With 30 series and the last two left out, the test requires kMaxGeneratedColumns to be 28.
  EXPECT_EQ(change.not_shown, (std::vector<std::string>{"S29", "S30"}));
}

}  // namespace
}  // namespace sm
