/*
 * Wraps a libpq connection for the fleet sync: plain statements, text queries with parameters,
 * COPY FROM STDIN and transactions. Each failure becomes a FleetError whose reason is libpq's
 * message flattened to one line. The constructor opens the connection and the destructor closes
 * it. BeginCopy, then SendCopy, then EndCopy or AbortCopy must run in that order with no other
 * statement between them. PgTransaction rolls back on destruction unless Commit succeeded.
 */
#include "fleet/pg_connection.h"

#include <libpq-fe.h>

namespace sm {
namespace {

// libpq's messages end in a line feed and may run over several lines.
std::string Reason(const char* message) {
  // A null message reads as empty. Trailing line feeds and blanks are cut first, so the line never
  // ends in a blank.
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // One line: line ends and the tabs that indent libpq's hints become one blank.
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    // Runs of blanks collapse to one blank: "ERROR:  x", a line feed, then "HINT:", a tab and "do
    // y" becomes "ERROR: x HINT: do y".
    if (c == ' ' && !line.empty() && line.back() == ' ') continue;
    line += c;
  }
  // CheckResult compares against this exact text to decide whether to fall back to the
  // connection's message.
  return line.empty() ? "no reason given" : line;
}

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

}  // namespace

PgConnection::PgConnection(const std::string& conninfo) {
  // A connection string that cannot even be parsed must not be echoed.
  char* parse_error = nullptr;
  // An empty string skips the parse, and libpq then takes every setting from its environment and
  // defaults.
  if (!conninfo.empty()) {
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parse_error);
    if (!options) {
      std::string reason = Reason(parse_error);
      PQfreemem(parse_error);
      throw FleetError("the database connection string cannot be read: " + reason);
    }
    PQconninfoFree(options);
  }
  conn_ = PQconnectdb(conninfo.c_str());
  if (!conn_) throw FleetError("cannot reach the database: out of memory");
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string reason = Reason(PQerrorMessage(conn_));
    // The constructor throws here, so no destructor will run; the connection has to be finished in
    // place.
    PQfinish(conn_);
    conn_ = nullptr;
    throw FleetError("cannot reach the database: " + reason);
  }
  // Times go out and come back in UTC whatever the server's zone.
  Execute("SET TIME ZONE 'UTC'");
  // Notices below warning level are not sent to the client.
  Execute("SET client_min_messages = warning");
}

PgConnection::~PgConnection() {
  if (conn_) PQfinish(conn_);
}

std::string PgConnection::Target() const {
  auto text = [](const char* s) { return std::string(s ? s : ""); };
  return text(PQuser(conn_)) + "@" + text(PQhost(conn_)) + ":" + text(PQport(conn_)) + "/" + text(PQdb(conn_));
}

void PgConnection::Fail(const std::string& what) const { throw FleetError(what + ": " + Reason(PQerrorMessage(conn_))); }

void PgConnection::CheckResult(pg_result* result, const std::string& what) const {
  ExecStatusType status = PQresultStatus(result);
  // PGRES_COPY_IN is the success status of the COPY statement that BeginCopy sends.
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN) return;
  std::string reason = Reason(PQresultErrorMessage(result));
  if (reason == "no reason given") reason = Reason(PQerrorMessage(conn_));
  throw FleetError(what + ": " + reason);
}

void PgConnection::Execute(const std::string& sql) {
  // PQexec runs every statement in a multi-statement string, as kCreateSchema needs. A null result
  // means libpq could not send the statement or ran out of memory.
  Result r(PQexec(conn_, sql.c_str()));
  if (!r) Fail("the database did not answer");
  CheckResult(r.get(), "the database refused a statement");
}

QueryRows PgConnection::Query(const std::string& sql, const std::vector<std::string>& params) {
  std::vector<const char*> values;
  for (const std::string& p : params) values.push_back(p.c_str());
  // Parameters are sent as text with their types left to the server, and the result comes back as
  // text.
  Result r(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr,
                        0));
  if (!r) Fail("the database did not answer");
  CheckResult(r.get(), "the database refused a query");
  QueryRows rows;
  const int n = PQntuples(r.get()), fields = PQnfields(r.get());
  rows.rows.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> row;
    // The length is passed so each value is taken whole. A NULL field reads as the empty text that
    // libpq gives for it.
    for (int f = 0; f < fields; ++f) row.emplace_back(PQgetvalue(r.get(), i, f), PQgetlength(r.get(), i, f));
    rows.rows.push_back(std::move(row));
  }
  return rows;
}

void PgConnection::BeginCopy(const std::string& copy_sql) {
  Result r(PQexec(conn_, copy_sql.c_str()));
  if (!r) Fail("the database did not answer");
  CheckResult(r.get(), "the database refused to take records");
}

void PgConnection::SendCopy(std::string_view data) {
  if (data.empty()) return;
  // PQputCopyData returns 1 once the data is queued; any other answer counts as a failure here.
  if (PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) != 1) Fail("sending records failed");
}

void PgConnection::EndCopy() {
  // A null message ends the COPY normally. The loop below reads results until libpq gives null,
  // which leaves the connection ready for the next statement.
  if (PQputCopyEnd(conn_, nullptr) != 1) Fail("sending records failed");
  // The COPY's own result, then nothing more.
  while (Result r{PQgetResult(conn_)}) CheckResult(r.get(), "the database refused the records");
}

void PgConnection::AbortCopy() noexcept {
  // A non-null message makes the server fail the COPY. The results are drained with their errors
  // ignored, because this runs during cleanup and must not throw.
  if (PQputCopyEnd(conn_, "the sync stopped") != 1) return;
  while (PGresult* r = PQgetResult(conn_)) PQclear(r);
}

PgTransaction::~PgTransaction() {
  if (!open_) return;
  try {
    conn_.Execute("ROLLBACK");
  } catch (const std::exception&) {
    // A dropped connection has rolled back on the server already.
  }
}

void PgTransaction::Commit() {
  conn_.Execute("COMMIT");
  // open_ is cleared only after COMMIT succeeds, so a failed COMMIT still meets the ROLLBACK in
  // the destructor.
  open_ = false;
}

void AppendCopyField(std::string& out, std::string_view field) {
  // Escapes the four characters that COPY's text form treats specially in a field: a tab in the
  // field becomes a backslash followed by t.
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

bool ConnInfoHasPassword(const std::string& conninfo) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  // A string that cannot be parsed counts as holding a password when it contains the word
  // "password" or any '@', since a URI's user part may carry one.
  if (!options) {
    PQfreemem(error);
    // Unreadable: look for the word itself rather than let it through.
    return conninfo.find("password") != std::string::npos || conninfo.find('@') != std::string::npos;
  }
  bool has = false;
  // Only a password keyword with a non-empty value counts.
  for (PQconninfoOption* o = options; o->keyword; ++o)
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) has = true;
  PQconninfoFree(options);
  return has;
}

}  // namespace sm
