/*
 * Builds a CSV text with a DATE,TIME header and days*96 quarter-hourly rows, each cell taken from
 * the value callback. It writes the text into home, imports it into sites/name with name as the
 * ProcID, and returns that folder.
 */
#include "support/csv_site.h"

#include "core/formats.h"
#include "logdata/csv_import.h"

namespace sm::test {

std::string MakeCsvSite(const TempDir& home, const std::string& name, TDateTime first, int days,
                        const std::vector<std::string>& series,
                        const std::function<std::string(const std::string&, TDateTime)>& value) {
  std::string csv = "DATE,TIME";
  for (const auto& s : series) csv += "," + s;
  csv += "\r\n";
  // There are 96 quarter hours in a day, so q = 97 is first + 97/96, which is 00:15 on the second
  // day.
  for (int q = 0; q < days * 96; ++q) {
    const TDateTime t = first + q / 96.0;
    std::string cells;
    for (const auto& s : series) cells += "," + value(s, t);
    csv += FormatDateTime("yyyy-mm-dd,hh:nn", t, FixedFormats()) + cells + "\r\n";
  }
  const std::string folder = home / ("sites/" + name);
  CsvImportOptions options;
  options.proc_id = name;
  ImportCsvFile(home.Write(name + ".csv", csv), folder, options);
  return folder;
}

}  // namespace sm::test
