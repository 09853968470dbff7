#pragma once
// The desktop store's products: ids, names, prices and currency. Read from "store-products.json" in
// the data folder when it exists, else these defaults:
//   product_0  "Starter token"       0.99 USD
//   gem_1      "1,000 gems"          4.99 USD
//   gem_2      "5,500 gems"         19.99 USD
//   package_1  "Weekly gem package"  9.99 USD
//   package_2  "Starter package"     4.99 USD
// The file: {"products": [{"id": "gem_1", "title": "...", "price": "4.99", "currency": "USD"}, ...]};
// a listed product replaces the default of its id, new ids are added.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/PurchaseService.h"

class ProductCatalogue {
public:
    static constexpr std::string_view kFileName = "store-products.json";

    static std::vector<PurchaseProduct> Defaults();
    // The defaults overlaid by the file's products; none (and `error` naming the file, the product
    // and the field) when the file is not such a list.
    static std::optional<std::vector<PurchaseProduct>> Parse(std::string_view text, std::string& error);
    static std::optional<std::vector<PurchaseProduct>> Load(const std::filesystem::path& dataDir, std::string& error);
};
