#pragma once
// Opens the storage a `--database` URL names: "sqlite:PATH" (the folder is made owner-only) or
// "postgresql://..." (libpq's URI form). Throws BackendError with a message for the operator.
#include <filesystem>
#include <memory>
#include <string>

#include "backend/BackendStorage.h"

class StorageUrl {
public:
    // sqlite:$XDG_DATA_HOME/brasshold-server/backend.db
    static std::string Default();
    static bool IsPostgres(const std::string& url);
    // `connections`: how many database connections PostgreSQL is used through.
    static std::unique_ptr<BackendStorage> Open(const std::string& url, const BackendStorageOptions& options,
                                                int connections = 16);
};
