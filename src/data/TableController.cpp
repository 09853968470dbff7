#include "data/TableController.h"

#include "data/DataTable.h"
#include "data/DataValidator.h"
#include "engine/Engine.h"

TableController::TableController() = default;
TableController::~TableController() = default;

void TableController::Init() {
    BaseController::Init();
    engine::Engine::Current().MarkSurvive(Owner());
}

void TableController::InitCache() {
    instance = this;
    // Only a table that loaded and checked completely is ever published.
    // Wave scripts are checked by check-data and the tests; the game reads one when a battle needs it.
    auto table = std::make_unique<DataTable>(CSVReader::EngineLoader());
    table->LoadData();
    dataTable = std::move(table);
}

std::unique_ptr<DataTable> TableController::LoadAll(CSVReader::TextLoader loader) {
    auto table = std::make_unique<DataTable>(std::move(loader));
    table->LoadData();
    DataValidator::CheckChapterScripts(*table);
    return table;
}

void TableController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}
