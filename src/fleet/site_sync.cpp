/*
 * Mirrors one site into the fleet database. SyncSite runs one SiteSync: ReadSiteFiles lists the
 * day files, and InStep answers with a single query when nothing changed. Otherwise, inside one
 * transaction and an advisory lock on the site name, the site row, series ids and synced-file list
 * are read. Then each changed day's records are copied in, the files sent are recorded, and report
 * day values are recomputed for the days touched. Each bulk write goes through a CopyStream,
 * either into the target table or into a temporary table merged with INSERT ... ON CONFLICT.
 */
#include "fleet/site_sync.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "airspace/airspace.h"
#include "core/text.h"
#include "fleet/day_records.h"
#include "fleet/day_values.h"
#include "fleet/fleet_schema.h"
#include "fleet/site_files.h"

namespace sm {
namespace {

// Buffered COPY data is sent once it reaches 1 MiB.
constexpr size_t kCopyChunkBytes = 1 << 20;
// Day number of 1970-01-01 in TDateTime counting, which the report's days use: unix day 19000 is
// report day 44569.
constexpr int64_t kTDateTimeOfUnixDay0 = 25569;
// Report days a UTC day's records can touch: its own, the display offset and
// day start either way, and the next day's counter increments.
constexpr int64_t kDaysTouchedBefore = 2, kDaysTouchedAfter = 2;

struct SyncedFile {
  int64_t size = 0, stamp = 0, day = 0;
};

struct SiteRow {
  std::string id;
  std::string definition;
};

bool Registered(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return IEquals(n, name); });
}

// The site's row, made on its first sync. Refuses a site that was synced
// before under another name from the same folder.
SiteRow SiteRowOf(SiteSyncEnv& env, const SiteToSync& site, const std::string& proc_id) {
  PgConnection& conn = env.conn;
  // Fields come back as text; the site id stays text for later parameters.
  QueryRows found = conn.Query("SELECT site_id, definition, proc_id FROM sm_sites WHERE site = $1", {site.name});
  if (!found.empty()) {
    // The same name with another ProcID is another site, so the sync stops instead of mixing
    // records.
    if (found.rows[0][2] != proc_id)
      throw FleetError("site " + site.name + " was synced with ProcID " + found.rows[0][2] + " and its folder now holds " +
                       proc_id + ": a different site under the same name; remove the old one from the database first");
    // Query is used because only it takes parameters; the WHERE skips the write when the folder is
    // unchanged.
    conn.Query("UPDATE sm_sites SET folder = $2 WHERE site_id = $1 AND folder <> $2", {found.rows[0][0], site.folder});
    return {found.rows[0][0], found.rows[0][1]};
  }
  // A renamed site keeps its ProcID, which names its files.
  QueryRows before = conn.Query("SELECT site FROM sm_sites WHERE proc_id = $1", {proc_id});
  // Only an old name that is no longer registered is refused; old rows under a still-registered
  // name do not block the insert.
  for (const auto& row : before.rows)
    if (!Registered(env.registered, row[0]))
      throw FleetError("site " + site.name + " was synced as " + row[0] +
                       ", a name no longer registered; register it as " + row[0] +
                       " again, or remove " + row[0] + " from the database first");
  QueryRows made = conn.Query("INSERT INTO sm_sites (site, proc_id, folder) VALUES ($1, $2, $3) RETURNING site_id",
                              {site.name, proc_id, site.folder});
  // The empty definition differs from every stamp, so a new site gets all its day values computed.
  return {made.rows[0][0], ""};
}

// Database ids of every identifier the site's sources list, new ones added.
SeriesIds SeriesIdsOf(PgConnection& conn, const std::string& site_id, const SiteFiles& files) {
  std::unordered_map<std::string, int32_t> known;
  // New ids continue after the highest stored one, from 1 for a site with none: stored ids 1 and 4
  // give the next new series 5.
  int32_t next = 1;
  for (const auto& row : conn.Query("SELECT series_id, series FROM sm_series WHERE site_id = $1", {site_id}).rows) {
    const int32_t id = std::stoi(row[0]);
    known[row[1]] = id;
    next = std::max(next, id + 1);
  }
  SeriesIds ids;
  for (const SiteSource& source : files.sources) {
    // One map per source, in files.sources order, so DayFile.source indexes ids.
    auto& map = ids.emplace_back();
    for (const std::string& series : source.ids) {
      auto it = known.find(series);
      if (it == known.end()) {
        it = known.emplace(series, next++).first;
        conn.Query("INSERT INTO sm_series (site_id, series_id, series) VALUES ($1, $2, $3)",
                   {site_id, std::to_string(it->second), series});
      }
      map[series] = it->second;
    }
  }
  return ids;
}

std::map<std::string, SyncedFile> SyncedFiles(PgConnection& conn, const std::string& site_id) {
  std::map<std::string, SyncedFile> synced;
  for (const auto& row : conn.Query("SELECT file, size, stamp, day FROM sm_synced_files WHERE site_id = $1", {site_id}).rows)
    synced[row[0]] = {std::stoll(row[1]), std::stoll(row[2]), std::stoll(row[3])};
  return synced;
}

// A COPY stream sent in chunks.
class CopyStream {
 public:
  // BeginCopy puts the connection into COPY; no other statement may go through it until End or the
  // destructor's AbortCopy.
  CopyStream(PgConnection& conn, const std::string& sql) : conn_(conn) { conn_.BeginCopy(sql); }
  ~CopyStream() {
    // Reached when a throw (a failed read, a cancel) leaves mid-stream: the server drops the rows,
    // and the transaction then rolls back.
    if (!ended_) conn_.AbortCopy();
  }
  CopyStream(const CopyStream&) = delete;
  CopyStream& operator=(const CopyStream&) = delete;
  std::string& buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kCopyChunkBytes) Flush();
  }
  void End() {
    Flush();
    ended_ = true;
    conn_.EndCopy();
  }

 private:
  void Flush() {
    conn_.SendCopy(buffer_);
    buffer_.clear();
  }
  PgConnection& conn_;
  std::string buffer_;
  bool ended_ = false;
};

struct DaySpan {
  size_t begin = 0, end = 0;  // files [begin, end) of one day
  bool known = false;         // the day had records synced before
};

class SiteSync {
 public:
  SiteSync(SiteSyncEnv& env, const SiteToSync& site) : env_(env), conn_(env.conn), site_(site) {}

  SiteSyncResult Run() {
    SiteFiles files = ReadSiteFiles(env_.ctx, site_.folder);
    result_.problems = files.problems;
    // InStep needs no transaction; the early return carries only the listing problems.
    if (InStep(files)) return result_;
    PgTransaction tx(conn_);
    // The lock lasts until commit or rollback, so two syncs of the same site name run one after
    // the other.
    conn_.Query("SELECT pg_advisory_xact_lock(hashtext('sm_site:' || $1))", {site_.name});
    SiteRow row = SiteRowOf(env_, site_, files.proc_id);
    site_id_ = row.id;
    SeriesIds ids = SeriesIdsOf(conn_, site_id_, files);
    std::map<std::string, SyncedFile> synced = SyncedFiles(conn_, site_id_);

    std::vector<DaySpan> changed = ChangedDays(files.files, synced);
    std::vector<bool> sent(files.files.size(), false);
    // New days first, straight into sm_record_data, then known days through the scratch merge;
    // both calls fill `sent`.
    SendRecords(files.files, changed, ids, false, sent);
    SendRecords(files.files, changed, ids, true, sent);
    RecordSyncedFiles(files.files, sent);

    const bool definition_changed = row.definition != files.definition;
    SendDayValues(files.files, changed, definition_changed);
    // The site row is touched only when its definition changed or a file was sent.
    if (definition_changed || result_.files > 0)
      conn_.Query("UPDATE sm_sites SET definition = $2, synced = now() WHERE site_id = $1",
                  {site_id_, files.definition});
    // A throw before this point leaves tx uncommitted, and its destructor rolls the whole site
    // back.
    tx.Commit();
    return result_;
  }

 private:
  // Nothing to send: one query, no transaction, nothing written. A fleet
  // of sites synced again with nothing new costs a round trip a site.
  bool InStep(const SiteFiles& files) {
    QueryRows rows = conn_.Query(
        "SELECT s.proc_id, s.definition, f.file, f.size, f.stamp FROM sm_sites s "
        "LEFT JOIN sm_synced_files f ON f.site_id = s.site_id WHERE s.site = $1",
        {site_.name});
    // An unknown site, another ProcID or another definition all take the full path.
    if (rows.empty() || rows.rows[0][0] != files.proc_id || rows.rows[0][1] != files.definition) return false;
    std::unordered_map<std::string, const std::vector<std::string>*> synced;
    // Pointers into rows.rows stay valid because rows is not changed again; the empty file is the
    // LEFT JOIN's one row for a site with no synced files.
    for (const auto& row : rows.rows)
      if (!row[2].empty()) synced[row[2]] = &row;
    for (const DayFile& f : files.files) {
      auto it = synced.find(f.key);
      // Compared as decimal text, as the query returns the numbers; files recorded but no longer
      // listed do not count as a change.
      if (it == synced.end() || (*it->second)[3] != std::to_string(f.size) || (*it->second)[4] != std::to_string(f.stamp))
        return false;
    }
    return true;
  }

  void CheckCancel() {
    if (env_.cancelled && env_.cancelled()) throw FleetError("the sync was cancelled");
  }

  std::vector<DaySpan> ChangedDays(const std::vector<DayFile>& files, const std::map<std::string, SyncedFile>& synced) {
    std::set<int64_t> synced_days;
    // Days that had any file synced before; they make a changed day known, so it is merged rather
    // than copied straight in.
    for (const auto& [key, f] : synced) synced_days.insert(f.day);
    std::vector<DaySpan> days;
    for (size_t begin = 0; begin < files.size();) {
      size_t end = begin;
      bool changed = false;
      // Files are sorted by day, so each day's files are contiguous; one new or altered file marks
      // the whole span, and all its files are read again. Example: day 19000 holds a and b, b
      // grew, so both are read.
      while (end < files.size() && files[end].day == files[begin].day) {
        auto it = synced.find(files[end].key);
        if (it == synced.end() || it->second.size != files[end].size || it->second.stamp != files[end].stamp)
          changed = true;
        ++end;
      }
      if (changed) days.push_back({begin, end, synced_days.count(files[begin].day) > 0});
      begin = end;
    }
    return days;
  }

  // New days go straight into the records; days synced before go through a
  // scratch table and are merged, so their records already there stay.
  void SendRecords(const std::vector<DayFile>& files, const std::vector<DaySpan>& days, const SeriesIds& ids,
                   bool known, std::vector<bool>& sent) {
    // No COPY is started when no span is of this kind.
    if (std::none_of(days.begin(), days.end(), [&](const DaySpan& d) { return d.known == known; })) return;
    for (const DaySpan& d : days)
      if (d.known == known) EnsureRecordPartition(conn_, MonthOfDay(files[d.begin].day), env_.partitions);
    if (known)
      conn_.Execute("CREATE TEMP TABLE IF NOT EXISTS sm_incoming_records (LIKE sm_record_data) ON COMMIT DELETE ROWS");
    CopyStream copy(conn_, std::string("COPY ") + (known ? "sm_incoming_records" : "sm_record_data") +
                               " (site_id, series_id, time, value) FROM STDIN");
    const int32_t site_id = std::stoi(site_id_);
    for (const DaySpan& d : days) {
      if (d.known != known) continue;
      CheckCancel();
      std::vector<bool> unread;
      std::vector<RecordRow> rows = ReadDayRecords(std::span(files).subspan(d.begin, d.end - d.begin), ids,
                                                   result_.problems, unread);
      AppendRecordLines(copy.buffer(), site_id, rows);
      copy.FlushIfFull();
      result_.records += rows.size();
      for (size_t i = d.begin; i < d.end; ++i) {
        // A file ReadDayRecords could not read stays unsent, so it is not recorded and looks
        // changed again on the next sync.
        sent[i] = !unread[i - d.begin];
        if (sent[i]) ++result_.files;
      }
    }
    copy.End();
    // Only rows whose value differs are rewritten; records the files no longer hold stay.
    if (known)
      conn_.Execute(
          "INSERT INTO sm_record_data SELECT * FROM sm_incoming_records "
          "ON CONFLICT (site_id, series_id, time) DO UPDATE SET value = EXCLUDED.value "
          "WHERE sm_record_data.value IS DISTINCT FROM EXCLUDED.value");
  }

  void RecordSyncedFiles(const std::vector<DayFile>& files, const std::vector<bool>& sent) {
    if (std::find(sent.begin(), sent.end(), true) == sent.end()) return;
    conn_.Execute("CREATE TEMP TABLE IF NOT EXISTS sm_incoming_files (LIKE sm_synced_files) ON COMMIT DELETE ROWS");
    CopyStream copy(conn_, "COPY sm_incoming_files (site_id, file, size, stamp, day) FROM STDIN");
    for (size_t i = 0; i < files.size(); ++i) {
      if (!sent[i]) continue;
      std::string& out = copy.buffer();
      out += site_id_ + "\t";
      AppendCopyField(out, files[i].key);
      out += "\t" + std::to_string(files[i].size) + "\t" + std::to_string(files[i].stamp) + "\t" +
             std::to_string(files[i].day) + "\n";
      copy.FlushIfFull();
    }
    copy.End();
    // Keyed by site and file key, so a grown file replaces its old size, stamp and day.
    conn_.Execute(
        "INSERT INTO sm_synced_files SELECT * FROM sm_incoming_files ON CONFLICT (site_id, file) "
        "DO UPDATE SET size = EXCLUDED.size, stamp = EXCLUDED.stamp, day = EXCLUDED.day");
  }

  // Report days to compute, as runs of whole day numbers (first, last).
  std::vector<std::pair<int64_t, int64_t>> DaysToCompute(const std::vector<DayFile>& files,
                                                         const std::vector<DaySpan>& changed, bool everything) {
    std::vector<std::pair<int64_t, int64_t>> runs;
    auto add = [&](int64_t unix_day) {
      // A UTC day becomes report days, widened by kDaysTouchedBefore and kDaysTouchedAfter: unix
      // day 19000 gives 44567..44571.
      const int64_t first = unix_day + kTDateTimeOfUnixDay0 - kDaysTouchedBefore;
      const int64_t last = unix_day + kTDateTimeOfUnixDay0 + kDaysTouchedAfter;
      // Runs merge when they overlap or touch, which needs ascending days, as the sorted files
      // give: a next day 19003 (44570..44574) extends the run to 44567..44574.
      if (!runs.empty() && first <= runs.back().second + 1)
        runs.back().second = std::max(runs.back().second, last);
      else
        runs.push_back({first, last});
    };
    if (everything) {
      if (!files.empty()) {
        add(files.front().day);
        add(files.back().day);
        // When everything is recomputed, one run spans the first to the last file's day, gaps
        // included.
        runs = {{runs.front().first, runs.back().second}};
      }
    } else {
      for (const DaySpan& d : changed) add(files[d.begin].day);
    }
    return runs;
  }

  void SendDayValues(const std::vector<DayFile>& files, const std::vector<DaySpan>& changed, bool definition_changed) {
    // Another definition may have other columns: the old figures go.
    if (definition_changed) conn_.Query("DELETE FROM sm_day_data WHERE site_id = $1", {site_id_});
    auto runs = DaysToCompute(files, changed, definition_changed);
    // The delete above still happens when there is nothing to compute.
    if (runs.empty()) return;
    // The site is opened only when there are days to compute.
    std::unique_ptr<TSite> site = TSite::Create(env_.ctx, site_.folder);
    CreateAirspaces(*site);
    conn_.Execute("CREATE TEMP TABLE IF NOT EXISTS sm_incoming_days (LIKE sm_day_data) ON COMMIT DELETE ROWS");
    CopyStream copy(conn_, "COPY sm_incoming_days (site_id, airspace, item, day, value, valid) FROM STDIN");
    for (auto [first, last] : runs) {
      CheckCancel();
      ComputeDayValues(*site, first, last, [&](const DayValue& v) {
        std::string& out = copy.buffer();
        out += site_id_ + "\t";
        AppendCopyField(out, *v.airspace);
        out += '\t';
        AppendCopyField(out, *v.item);
        out += '\t';
        // v.day is a report day; DayText gets the unix day.
        out += DayText(v.day - kTDateTimeOfUnixDay0);
        out += '\t';
        AppendDouble(out, static_cast<double>(v.value));
        out += v.valid ? "\tt\n" : "\tf\n";
        ++result_.day_values;
        copy.FlushIfFull();
      });
    }
    copy.End();
    // DISTINCT ON keeps one row per key, since PostgreSQL refuses an ON CONFLICT DO UPDATE that
    // meets the same row twice in one statement; which duplicate is kept is not fixed.
    conn_.Execute(
        "INSERT INTO sm_day_data SELECT DISTINCT ON (site_id, airspace, item, day) * FROM sm_incoming_days "
        "ON CONFLICT (site_id, airspace, item, day) "
        "DO UPDATE SET value = EXCLUDED.value, valid = EXCLUDED.valid "
        "WHERE (sm_day_data.value, sm_day_data.valid) IS DISTINCT FROM (EXCLUDED.value, EXCLUDED.valid)");
  }

  SiteSyncEnv& env_;
  PgConnection& conn_;
  const SiteToSync& site_;
  // The sm_sites id as text, set in Run.
  std::string site_id_;
  SiteSyncResult result_;
};

}  // namespace

// A new SiteSync per call, since site_id_ and result_ hold the state of one run.
SiteSyncResult SyncSite(SiteSyncEnv& env, const SiteToSync& site) { return SiteSync(env, site).Run(); }

}  // namespace sm
