#pragma once
// The long-lived controller that owns the game's one DataTable. Its start-up loads and checks every
// table (a wave script is read and checked when a battle first needs it); a data error stops it with
// one DataError and leaves no table published.
#include <memory>

#include "data/CSVReader.h"
#include "engine/Ref.h"
#include "core/BaseController.h"

class DataTable;

class TableController : public BaseController {
public:
    static inline engine::Ref<TableController> instance;

    TableController();
    ~TableController() override;

    // Base Init (InitCache, InitLocalize), then survives scene changes.
    void Init() override;
    // Publishes the instance and loads the tables from the running engine's resources.
    void InitCache() override;

    // The game's tables; empty until InitCache has loaded them.
    std::unique_ptr<DataTable> dataTable;

    // Loads every table through `loader`, checks every cross-reference and reads and checks every
    // chapter's wave script; throws DataError. For tools and tests.
    static std::unique_ptr<DataTable> LoadAll(CSVReader::TextLoader loader);

protected:
    void OnDestroy() override;
};
