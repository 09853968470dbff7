#pragma once
// The PostgreSQL schema and its migrations, applied at start-up under an advisory lock so that
// several server processes starting at once migrate once.
class PgConnection;

class PgSchema {
public:
    static constexpr int kLatestVersion = 1;
    // Throws a "500" BackendError for a database written by a newer server.
    static void Migrate(PgConnection& conn);
};
