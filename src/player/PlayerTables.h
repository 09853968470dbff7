#pragma once
// Where the player records find the data tables (tank kinds, levels, tank pieces): a table handed
// over explicitly (tools, tests), else the one the table controller loaded.
class DataTable;

class PlayerTables {
public:
    // None while no table is loaded.
    static const DataTable* Get();
    // Null goes back to the table controller's table.
    static void Use(const DataTable* tables);
};
