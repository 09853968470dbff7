#pragma once
// One libpq connection. Statements are always sent with their parameters apart from the SQL text
// ($1, $2, ...), never spliced. Failures become BackendError: a lost connection or a conflict to
// retry is "503", a value the database refuses "400", a unique key taken "409".
#include <optional>
#include <string>
#include <vector>

#include "server/PgResult.h"

struct pg_conn;

using PgParams = std::vector<std::optional<std::string>>;

class PgConnection {
public:
    // Throws a "503" BackendError when the database cannot be reached.
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgResult Exec(const std::string& sql, const PgParams& params = {});
    // Several statements without parameters (schema scripts).
    void Script(const char* sql);
    bool Healthy() const;
    pg_conn* Raw() { return conn_; }

    // Runs `work` between BEGIN and COMMIT; rolls back when it throws.
    template <typename F>
    auto Transaction(F&& work) {
        Exec("BEGIN");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Exec("COMMIT");
            } else {
                auto result = work();
                Exec("COMMIT");
                return result;
            }
        } catch (...) {
            RollBack();
            throw;
        }
    }

private:
    void RollBack();
    pg_conn* conn_ = nullptr;
};
