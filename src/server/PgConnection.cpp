/*
 * Runs SQL over a single libpq connection and turns its failures into BackendError. Exec sends one
 * statement with its parameters, Script a whole text of statements, and both pass a failed result
 * to Throw, which picks the status code from the SQLSTATE. The header's Transaction relies on Exec
 * throwing, so that RollBack runs before the error travels on.
 */
#include "server/PgConnection.h"

#include <libpq-fe.h>

#include "backend/BackendError.h"

namespace {

std::string FirstLine(const char* text) {
    std::string s = text ? text : "";
    return s.substr(0, s.find('\n'));
}

// Both texts are copied before PQclear, because libpq's pointers die with the result. Without a
// result there is no SQLSTATE, so the connection's own message is used and the empty code ends as
// "503".
[[noreturn]] void Throw(pg_conn* conn, PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    std::string detail = FirstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    if (result) PQclear(result);
    if (code == "23505") throw BackendError("409", "Already exists: " + detail);
    if (code == "40001" || code == "40P01") throw BackendError("503", "Database is busy, try again");
    if (code.rfind("22", 0) == 0) throw BackendError("400", "The database cannot store this value: " + detail);
    if (code.empty() || code.rfind("08", 0) == 0 || code.rfind("57", 0) == 0)
        throw BackendError("503", "Database unavailable: " + detail);
    throw BackendError("500", "Database error: " + detail);
}

}  // namespace

PgConnection::PgConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message names host and user, never the password.
        std::string detail = FirstLine(PQerrorMessage(conn_));
        // A failed connection still owns memory and must be finished here, since the destructor
        // does not run when a constructor throws.
        PQfinish(conn_);
        conn_ = nullptr;
        throw BackendError("503", "Cannot connect to PostgreSQL: " + detail);
    }
    // Replaces libpq's default processor, which prints server notices to stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    Exec("SET client_encoding = 'UTF8'");
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::Healthy() const {
    // A connection still inside a transaction counts as unhealthy, so the pool drops it instead of
    // lending it on.
    return conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

PgResult PgConnection::Exec(const std::string& sql, const PgParams& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    values.reserve(params.size());
    for (const auto& p : params) {
        // An absent parameter becomes a null pointer, which libpq sends as SQL NULL; an empty
        // string stays an empty string. The pointers lead into `params`, which outlives the call.
        values.push_back(p ? p->c_str() : nullptr);
        lengths.push_back(p ? static_cast<int>(p->size()) : 0);
    }
    PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                    lengths.data(), nullptr, 0);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Throw(conn_, result);
    return PgResult(result);
}

void PgConnection::Script(const char* sql) {
    // Unlike PQexecParams, PQexec accepts several statements at once; it stops at the first error
    // and returns the last result.
    PGresult* result = PQexec(conn_, sql);
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Throw(conn_, result);
    PQclear(result);
}

void PgConnection::RollBack() {
    // Nothing here throws, so the exception that caused the rollback is the one the caller sees.
    if (PQstatus(conn_) != CONNECTION_OK) return;
    PGresult* r = PQexec(conn_, "ROLLBACK");
    if (r) PQclear(r);
}
