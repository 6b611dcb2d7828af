#pragma once
// A deterministic store menu in the back end's product form ("/store/product"
// pages): n products "m1".."mn" over 12 categories, with Arabic and English
// names and, by position, the shapes a sale meets: plain products; two or
// three sizes (a quick pick); sizes and colours (the full sheet); a required
// single-choice add-on group, with and without optional extras; two required
// groups; a box sell unit; weighed products; low stock, out of stock and
// stopped products; prescription and controlled drugs; products without a
// price. Product i depends only on i.
#include <nlohmann/json.hpp>

namespace vtest {

struct MenuCatalog {
  static constexpr int kCategories = 12;
  // The product at position i (0-based); its id is "m" followed by i + 1.
  static nlohmann::ordered_json product(int i);
  static nlohmann::ordered_json products(int n);
};

}  // namespace vtest
