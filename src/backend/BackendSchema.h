#pragma once
// The layout of the local back-end's database, versioned by PRAGMA user_version. Each step moves
// a file one version up inside its own transaction, so an interrupted upgrade leaves the older
// version intact.
class BackendDatabase;

class BackendSchema {
public:
    static constexpr int kLatestVersion = 3;

    // Brings the file to `targetVersion`. A file from a newer build is refused, never downgraded.
    static void Migrate(BackendDatabase& db, int targetVersion);
};
