/*
 * Owns a libpq result and passes it on by move alone, so it is cleared once.
 */
#pragma once
// One libpq result, freed with the handle. Values are read in text form.
#include <cstdint>
#include <string>

// Declared here so that users of this header need no libpq include.
struct pg_result;

class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    // The source is left null, which its destructor skips; its readers must not be used
    // afterwards.
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;
    ~PgResult();

    int Rows() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    double Real(int row, int column) const;
    // PostgreSQL writes true as "t"; NULL reads as false.
    bool Bool(int row, int column) const { return Text(row, column) == "t"; }

private:
    pg_result* result_;
};
