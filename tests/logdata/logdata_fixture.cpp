/*
 * Builds the fixtures behind the logging tests. These are site folders holding site.ini and a
 * description file, data files packed per day, DataRecords made from plain columns with NaN for
 * absence, UTC second counts, and a TestContext that wires a fake UI, a fixed clock and an error
 * log into a temporary folder. Stored reads every data file of a folder back, so tests can compare
 * values by series and time.
 */
#include "logdata_fixture.h"

#include "core/datetime.h"
#include "core/files.h"
#include "logdata/data_writer.h"

namespace sm::test {

// Files are read in ListFiles order; a later file's value at the same series and time overwrites
// an earlier one. Only cells flagged present are kept.
StoredValues Stored(const std::string& folder) {
  StoredValues out;
  for (const std::string& name : ListFiles(folder, "*.smd")) {
    DataRecords r = DataFileReader(ReadFileBytes(JoinPath(folder, name))).DecodeAll();
    for (const DataColumn& c : r.columns)
      for (size_t k = 0; k < r.times.size(); ++k)
        if (c.present[k]) out[c.id][r.times[k]] = c.values[k];
  }
  return out;
}

// NaN becomes 0.0 with present flag 0. Nothing checks that a column has one value per time.
DataRecords Records(std::vector<int64_t> times, const std::vector<Column>& columns) {
  DataRecords r;
  r.times = std::move(times);
  for (const Column& c : columns) {
    DataColumn d{c.id, {}, {}};
    for (double v : c.values) {
      d.values.push_back(std::isnan(v) ? 0.0 : v);
      d.present.push_back(std::isnan(v) ? 0 : 1);
    }
    r.columns.push_back(std::move(d));
  }
  return r;
}

int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
  // Whole days from DayNumber, shifted by 25569, are scaled at 86400 seconds a day. Hour, minute
  // and second are added unchecked, so minute 60 rolls into the next hour.
  return (DayNumber(year, month, day) - 25569) * 86400 + hour * 3600 + minute * 60 + second;
}

std::vector<std::string> SiteFolder::WriteDay(const DataRecords& day) const {
  std::vector<std::string> names;
  // PackDay may yield several files for one day. They are written in its order and their names
  // returned, which is why callers take .at(0).
  for (const NamedFile& f : PackDay(proc_id, day)) {
    WriteFileAtomically(path + f.name, f.bytes);
    names.push_back(f.name);
  }
  return names;
}

void SiteFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  WriteFileAtomically(path + name, bytes);
}

SiteFolder MakeSite(const TempDir& dir, const std::string& name, const SiteDescription& site,
                    const std::string& extra_site_ini) {
  // The path ends with "/" so file names can simply be appended. The site name serves as ProcID
  // and as the .ste file's name.
  SiteFolder f{dir / name + "/", name};
  CreateDirectories(f.path);
  WriteFileAtomically(f.path + "site.ini", "[Site]\r\nProcID=" + name + "\r\n" + extra_site_ini);
  WriteFileAtomically(f.path + name + ".ste", FormatSiteDescription(site));
  return f;
}

SiteDescription Describe(std::vector<SeriesDescription> series, double utc_offset_hours) {
  return SiteDescription{"test logger", utc_offset_hours, std::move(series)};
}

TestContext::TestContext() {
  Environment env;
  // Registry, data home and temp folder all lie inside the test's TempDir, so no run touches
  // shared settings.
  env.registry_path = dir / "registry.ini";
  env.data_home = dir / "share";
  env.temp_folder = dir.path();
  ctx = std::make_unique<AppContext>(ui, clock, env);
  ctx->error_log = std::make_unique<TErrorLog>(dir / "SMErrLog.txt", [] { return TErrorLog::Location{}; });
}

TestContext::~TestContext() = default;

std::vector<std::string> TestContext::Logged() const { return ctx->error_log->Lines(); }

}  // namespace sm::test
