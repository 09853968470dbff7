#include <gtest/gtest.h>

#include <string>

#include "backend/BackendFaults.h"

TEST(BackendFaults, ParsesRulesWithAndWithoutTableAndCount) {
    struct Case {
        const char* faultText;
        const char* operation;
        const char* table;
        const char* status;
        int count;
    };
    const Case cases[] = {
        {"update:purchase_products:503:1", "update", "purchase_products", "503", 1},
        {"update:purchase_products:503", "update", "purchase_products", "503", -1},
        {"get:500", "get", "", "500", -1},
        {"login:401:2", "login", "", "401", 2},
        {"ranking-update:bestscore:409:3", "ranking-update", "bestscore", "409", 3},
    };
    for (const Case& c : cases) {
        std::string error;
        auto rule = BackendFaults::Parse(c.faultText, error);
        ASSERT_TRUE(rule) << c.faultText << ": " << error;
        EXPECT_EQ(rule->operation, c.operation) << c.faultText;
        EXPECT_EQ(rule->table, c.table) << c.faultText;
        EXPECT_EQ(rule->status, c.status) << c.faultText;
        EXPECT_EQ(rule->count, c.count) << c.faultText;
    }
}

TEST(BackendFaults, RefusesMalformedRulesSayingWhy) {
    const char* bad[] = {"", "update", "fly:503", "update:table:50", "update:table:5034", "update:t:503:0",
                         "update:t:503:x", "update:t:503:1:2", "update:t:u:503"};
    for (const char* faultText : bad) {
        std::string error;
        EXPECT_FALSE(BackendFaults::Parse(faultText, error)) << faultText;
        EXPECT_NE(error.find(faultText), std::string::npos) << faultText << ": " << error;
    }
}

TEST(BackendFaults, ACountedRuleFailsThatManyMatchingCallsOnly) {
    BackendFaults faults;
    std::string error;
    faults.Add(*BackendFaults::Parse("update:purchase_products:503:2", error));
    EXPECT_FALSE(faults.Take("update", "basedata"));
    EXPECT_FALSE(faults.Take("insert", "purchase_products"));
    EXPECT_EQ(faults.Take("update", "purchase_products"), "503");
    EXPECT_EQ(faults.Take("update", "purchase_products"), "503");
    EXPECT_FALSE(faults.Take("update", "purchase_products"));

    faults.Add(*BackendFaults::Parse("get:500", error));
    for (const char* table : {"basedata", "shopdata", "basedata"}) EXPECT_EQ(faults.Take("get", table), "500");
}
