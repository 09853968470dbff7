#pragma once
// Reading the stored JSON texts of the records: a member that is present must have the field's type
// (and fit its range); an absent member keeps the field as it is. The first problem is kept as a
// message naming the record and the member. Included only by the records' own sources.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class RecordJson {
public:
    // Parses `text`; Ok() is false when it is not a JSON object (this covers a text cut short).
    RecordJson(std::string_view record, std::string_view text);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void Read(const char* member, int& out);
    void Read(const char* member, std::int64_t& out);
    void Read(const char* member, bool& out);
    void Read(const char* member, std::string& out);  // null reads as the empty text
    void Read(const char* member, std::vector<int>& out);
    void Read(const char* member, std::vector<std::string>& out);

    // The parsed object, for records with members of their own shape.
    const nlohmann::json& Object() const { return json_; }
    void Fail(const std::string& member, const std::string& problem);
    // A point in time read from the text must lie from year 1 to 9999, so that the time rules'
    // sums and differences of it cannot overflow.
    void CheckTime(const char* member, std::int64_t ticks);

    // Whole numbers of a given range, as the records store them.
    static bool ToInt64(const nlohmann::json& v, std::int64_t& out);
    static bool ToInt(const nlohmann::json& v, int& out);

private:
    const nlohmann::json* Member(const char* member) const;

    std::string record_;
    nlohmann::json json_;
    std::string error_;
};
