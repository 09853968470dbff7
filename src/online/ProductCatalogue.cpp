/*
 * Builds the desktop store's product list from the built-in defaults and an optional JSON file.
 * Load reads the file and passes its text to Parse, which starts from Defaults and lays each
 * checked entry over it. One bad entry rejects the whole file, with the reason in `error`, so a
 * caller gets either a complete list or none.
 */
#include "online/ProductCatalogue.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"

namespace {

bool IsPrice(const std::string& s) {
    // Digits with at most one decimal point and two decimals: the form a store shows.
    const std::size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot);
    const std::string cents = dot == std::string::npos ? std::string{} : s.substr(dot + 1);
    auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    // "5", "4.9" and "4.99" pass; "4.", ".99" and "4.999" do not. The last condition is what
    // refuses a point with nothing after it.
    return !whole.empty() && digits(whole) && digits(cents) && cents.size() <= 2 &&
           (dot == std::string::npos || !cents.empty());
}

bool IsCurrency(const std::string& s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isupper(c) != 0; });
}

}  // namespace

std::vector<PurchaseProduct> ProductCatalogue::Defaults() {
    return {{"product_0", "Starter token", "0.99", "USD"},
            {"gem_1", "1,000 gems", "4.99", "USD"},
            {"gem_2", "5,500 gems", "19.99", "USD"},
            {"package_1", "Weekly gem package", "9.99", "USD"},
            {"package_2", "Starter package", "4.99", "USD"}};
}

std::optional<std::vector<PurchaseProduct>> ProductCatalogue::Parse(std::string_view text, std::string& error) {
    const std::string file(kFileName);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        error = file + ": not an object with a \"products\" list";
        return std::nullopt;
    }
    // An empty "products" list therefore gives the defaults unchanged, and a file cannot remove a
    // default product.
    std::vector<PurchaseProduct> products = Defaults();
    int n = 0;
    for (const nlohmann::json& entry : doc["products"]) {
        // Entries are counted from 0 in the messages, so the first one is "product 0".
        const std::string where = file + ": product " + std::to_string(n++);
        PurchaseProduct p;
        for (auto [key, into] : {std::pair{"id", &p.id}, {"title", &p.title}, {"price", &p.price},
                                 {"currency", &p.currency}}) {
            // The order of the checks matters: the lookup by key on a const value needs an object
            // that has the key. An entry that is no object at all is reported as a missing "id".
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) {
                error = where + ": \"" + key + "\" is missing or not a text";
                return std::nullopt;
            }
            *into = entry[key].get<std::string>();
        }
        if (p.id.empty()) {
            error = where + ": \"id\" is empty";
            return std::nullopt;
        }
        if (!IsPrice(p.price)) {
            error = where + " (" + p.id + "): \"price\" \"" + p.price + "\" is not a decimal number like 4.99";
            return std::nullopt;
        }
        if (!IsCurrency(p.currency)) {
            error = where + " (" + p.id + "): \"currency\" \"" + p.currency + "\" is not a three-letter code like USD";
            return std::nullopt;
        }
        // The search covers the defaults and the entries added so far, so when the file lists an
        // id twice the later entry wins and keeps the earlier one's place.
        auto same = std::find_if(products.begin(), products.end(), [&p](const PurchaseProduct& d) { return d.id == p.id; });
        if (same != products.end())
            *same = p;
        else
            products.push_back(p);
    }
    return products;
}

std::optional<std::vector<PurchaseProduct>> ProductCatalogue::Load(const std::filesystem::path& dataDir,
                                                                  std::string& error) {
    std::optional<std::string> text = engine::AtomicFile::Read(dataDir / kFileName, false, error);
    if (!text) {
        // No text and no error is taken as no file, which means the defaults. A read error is
        // passed on instead, so it is not mistaken for a missing file.
        if (!error.empty()) return std::nullopt;
        return Defaults();
    }
    return Parse(*text, error);
}
