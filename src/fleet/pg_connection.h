// One connection to the fleet database through libpq: statements, a
// transaction at a time, and COPY streams. Every failure throws FleetError
// with libpq's own reason, never with the connection string (it may hold a
// password).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace sm {

class FleetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows of a query, every field as text (empty for NULL).
struct QueryRows {
  std::vector<std::vector<std::string>> rows;
  size_t size() const { return rows.size(); }
  bool empty() const { return rows.empty(); }
};

class PgConnection {
 public:
  // `conninfo`: a libpq connection string or URI; empty takes libpq's PG*
  // environment and ~/.pgpass alone.
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // "user@host:port/database", for messages: what was reached, no secret.
  std::string Target() const;

  void Execute(const std::string& sql);
  // `params` go as text parameters $1, $2, ...
  QueryRows Query(const std::string& sql, const std::vector<std::string>& params = {});

  // COPY ... FROM STDIN: Begin, then Send rows in COPY's text form, then End.
  void BeginCopy(const std::string& copy_sql);
  void SendCopy(std::string_view data);
  void EndCopy();
  // Ends a COPY that failed halfway: the server drops what it received.
  void AbortCopy() noexcept;

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void CheckResult(pg_result* result, const std::string& what) const;

  pg_conn* conn_ = nullptr;
};

// A transaction that rolls back unless committed.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& conn) : conn_(conn) { conn_.Execute("BEGIN"); }
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit();

 private:
  PgConnection& conn_;
  bool open_ = true;
};

// A field in COPY's text form: backslash, tab, line ends escaped.
void AppendCopyField(std::string& out, std::string_view field);
// Whether a libpq connection string or URI names a password.
bool ConnInfoHasPassword(const std::string& conninfo);

}  // namespace sm
