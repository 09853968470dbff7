/*
 * Checks the list of products the store sells: the defaults carry the game's ids, a parsed file is
 * laid over those defaults by id, and a file that breaks a rule yields no list but an error text.
 * Parse reports through its second argument, so a refusal is checked both by the empty result and
 * by the words in that text.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/ProductCatalogue.h"

TEST(ProductCatalogue, TheDefaultsSellEveryProductOfTheGame) {
    const auto products = ProductCatalogue::Defaults();
    for (const char* id : {"product_0", "gem_1", "gem_2", "package_1", "package_2"}) {
        auto p = std::find_if(products.begin(), products.end(), [id](const PurchaseProduct& d) { return d.id == id; });
        // The iterator is read just below, so an id that is not found has to end the test here.
        ASSERT_NE(p, products.end()) << id;
        EXPECT_FALSE(p->title.empty());
        EXPECT_EQ(p->currency, "USD");
    }
}

TEST(ProductCatalogue, AFileReplacesAndAddsProductsByTheirIds) {
    std::string error;
    auto products = ProductCatalogue::Parse(
        R"({"products": [{"id": "gem_1", "title": "A pile of gems", "price": "2,99", "currency": "EUR"}]})", error);
    EXPECT_FALSE(products) << "a comma is not the catalogue's decimal point";
    EXPECT_NE(error.find("gem_1"), std::string::npos) << error;
    EXPECT_NE(error.find("price"), std::string::npos) << error;

    products = ProductCatalogue::Parse(R"({"products": [{"id": "gem_1", "title": "A pile of gems", "price": "2.99",
        "currency": "EUR"}, {"id": "gem_3", "title": "More", "price": "49", "currency": "EUR"}]})",
                                       error);
    ASSERT_TRUE(products) << error;
    // The entry for gem_1 replaces the default of that id and gem_3 is appended at the end, so two
    // entries make the list longer by one.
    EXPECT_EQ(products->size(), ProductCatalogue::Defaults().size() + 1);
    auto gem1 = std::find_if(products->begin(), products->end(), [](const PurchaseProduct& p) { return p.id == "gem_1"; });
    EXPECT_EQ(gem1->price + " " + gem1->currency, "2.99 EUR");
    EXPECT_EQ(products->back().id, "gem_3");
}

TEST(ProductCatalogue, RefusesFilesThatAreNotAListOfProducts) {
    const char* bad[] = {"", "[]", R"({"products": {}})", R"({"products": [{"id": "gem_1"}]})",
                         R"({"products": [{"id": "", "title": "x", "price": "1", "currency": "USD"}]})",
                         R"({"products": [{"id": "a", "title": "x", "price": "1.999", "currency": "USD"}]})",
                         R"({"products": [{"id": "a", "title": "x", "price": "1", "currency": "usd"}]})"};
    // Whatever rule a text breaks, the error has to name the file, so that an operator knows which
    // one to open.
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ProductCatalogue::Parse(text, error)) << text;
        EXPECT_NE(error.find("store-products.json"), std::string::npos) << error;
    }
}
