/*
 * Builds product JSON from nothing but a position number, with no stored state, so a position
 * gives the same product on each call and in a list of whatever length. product() picks a word, a
 * kind and a category from remainders of the position and fills the common fields. A switch on the
 * position modulo 40 then adds, overwrites or erases fields, so each case states only what differs
 * from a plain product. products() collects positions from 0 upward into one array.
 */
#include "menu_catalog.h"

#include <array>
#include <string>

namespace vtest {

namespace {

using MenuJson = nlohmann::ordered_json;

struct MenuWord {
  const char* ar;
  const char* en;
};

// The declared size must match the rows: a missing row would leave null pointers, which product()
// hands to std::string. Adding or moving a row renames the products of later positions.
const std::array<MenuWord, 24> kMenuWords = {{
    {"قهوة", "Coffee"},   {"شاي", "Tea"},        {"عصير", "Juice"},      {"كيكة", "Cake"},
    {"ساندوتش", "Sandwich"}, {"سلطة", "Salad"},  {"بيتزا", "Pizza"},     {"برجر", "Burger"},
    {"شوربة", "Soup"},    {"كرواسون", "Croissant"}, {"موكا", "Mocha"},   {"لاتيه", "Latte"},
    {"ماء", "Water"},     {"تمر", "Dates"},      {"عسل", "Honey"},       {"جبنة", "Cheese"},
    {"زيتون", "Olives"},  {"بسكويت", "Biscuit"}, {"شوكولاتة", "Chocolate"}, {"فطيرة", "Pie"},
    {"مكرونة", "Pasta"},  {"أرز", "Rice"},       {"دواء", "Tablets"},    {"شراب", "Syrup"},
}};

const std::array<MenuWord, 8> kMenuKinds = {{
    {"كلاسيك", "Classic"}, {"مميز", "Special"}, {"بالبيت", "House"}, {"طازج", "Fresh"},
    {"حار", "Spicy"},      {"خفيف", "Light"},   {"عائلي", "Family"}, {"سريع", "Quick"},
}};

// Prices run from 5.00 to 99.99 and are built from whole cents, so no floating point is involved.
// Position 11 gives 500 + 1507 = 2007 cents, and the added zero makes it "20.07" instead of
// "20.7".
std::string menuPrice(int i) {
  const int cents = 500 + (i * 137) % 9500;
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

MenuJson menuOption(const std::string& id, const char* ar, const char* en, const char* delta) {
  return {{"id", id}, {"name_ar", ar}, {"name_en", en}, {"price_delta", delta}};
}

}  // namespace

MenuJson MenuCatalog::product(int i) {
  const MenuWord& w = kMenuWords[size_t(i) % kMenuWords.size()];
  // The kind moves on only after all 24 words are used, so word and kind pairs repeat after 192
  // positions and the number in the name keeps names distinct. Position 27 takes word 3 and kind
  // 1: "Cake Special 28", id "m28", category 4.
  const MenuWord& k = kMenuKinds[size_t(i / int(kMenuWords.size())) % kMenuKinds.size()];
  const std::string id = "m" + std::to_string(i + 1);
  const std::string n = std::to_string(i + 1);
  const int category = 1 + i % kCategories;
  MenuJson p = {{"id", id},
                {"name", std::string(w.en) + " " + k.en + " " + n},
                {"name_ar", std::string(w.ar) + " " + k.ar + " " + n},
                {"name_en", std::string(w.en) + " " + k.en + " " + n},
                {"price", menuPrice(i)},
                {"barcode", std::to_string(6290000000000LL + i)},
                {"product_code", "M-" + n},
                {"category", {{"id", category}, {"name", "Category " + std::to_string(category)},
                              {"name_ar", "تصنيف " + std::to_string(category)},
                              {"name_en", "Category " + std::to_string(category)}}},
                {"is_available", 1},
                {"is_delivery", i % 9 == 4 ? 0 : 1},
                {"updated_at", "2026-01-01T08:00:00Z"}};
  // The shapes, by position in a cycle of 40; most products stay plain.
  switch (i % 40) {
    // S costs the same as the product itself and M takes the next position's price: at position 3
    // these are "9.11" and "10.48". L keeps its price key but with an empty string.
    case 3:  // sizes only: a quick pick
      p["variants"] = MenuJson::array({{{"id", id + "-s"}, {"size", "S"}, {"price", menuPrice(i)}},
                                        {{"id", id + "-m"}, {"size", "M"}, {"price", menuPrice(i + 1)}},
                                        {{"id", id + "-l"}, {"size", "L"}, {"price", ""}}});
      break;
    // Only two pairs exist, S with Red and L with Blue, so a size and a colour chosen freely may
    // match no variant.
    case 7:  // sizes and colours: the full sheet
      p["variants"] = MenuJson::array({{{"id", id + "-sr"}, {"size", "S"}, {"color", "Red"}, {"price", "20"}},
                                        {{"id", id + "-lb"}, {"size", "L"}, {"color", "Blue"}, {"price", "25"}}});
      break;
    case 11:  // one required single choice with optional extras
      p["option_groups"] = MenuJson::array(
          {{{"id", id + "-milk"}, {"name_ar", "الحليب"}, {"name_en", "Milk"}, {"min", 1}, {"max", 1},
            {"options", MenuJson::array({menuOption(id + "-full", "كامل الدسم", "Full", "0"),
                                         menuOption(id + "-oat", "شوفان", "Oat", "2.5"),
                                         menuOption(id + "-soy", "صويا", "Soy", "2")})}},
           {{"id", id + "-extra"}, {"name_ar", "إضافات"}, {"name_en", "Extras"}, {"min", 0}, {"max", 3},
            {"options", MenuJson::array({menuOption(id + "-shot", "شوت إضافي", "Extra shot", "3")})}}});
      break;
    // The second group is required although it offers a single option.
    case 15:  // two required groups
      p["option_groups"] = MenuJson::array(
          {{{"id", id + "-bread"}, {"name_ar", "الخبز"}, {"name_en", "Bread"}, {"min", 1}, {"max", 1},
            {"options", MenuJson::array({menuOption(id + "-w", "أبيض", "White", "0"),
                                         menuOption(id + "-b", "أسمر", "Brown", "1")})}},
           {{"id", id + "-side"}, {"name_ar", "الجانبي"}, {"name_en", "Side"}, {"min", 1}, {"max", 1},
            {"options", MenuJson::array({menuOption(id + "-f", "بطاطس", "Fries", "4")})}}});
      break;
    case 19:  // optional extras only: still an instant add
      p["option_groups"] = MenuJson::array(
          {{{"id", id + "-sauce"}, {"name_ar", "صوص"}, {"name_en", "Sauce"}, {"min", 0}, {"max", 2},
            {"options", MenuJson::array({menuOption(id + "-bbq", "باربكيو", "BBQ", "1.5")})}}});
      break;
    // The box price is fixed and does not follow the product's own price.
    case 23:  // a box besides the piece
      p["sell_units"] = MenuJson::array(
          {{{"id", id + "-box"}, {"name_ar", "كرتونة"}, {"name_en", "Box"}, {"factor", 6}, {"price", "54.00"},
            {"is_active", true}}});
      break;
    case 27:  // weighed
      p["sell_by"] = "weight";
      p["price_unit"] = "kg";
      p["scale_item_ref"] = std::to_string(10000 + i);
      break;
    case 29:  // low stock
      p["stock_quantity"] = 3;
      p["availability"] = {{"status", "low"}};
      break;
    // Only the availability status changes here; is_available stays 1, unlike the stopped product
    // below.
    case 31:  // out of stock
      p["availability"] = {{"status", "out_of_stock"}};
      break;
    case 33:  // stopped
      p["is_available"] = 0;
      break;
    case 35:  // prescription
      p["requires_prescription"] = true;
      p["strength"] = "500 mg";
      p["dosage_form_ar"] = "أقراص";
      p["dosage_form_en"] = "Tablets";
      p["pack_size"] = "20";
      break;
    case 37:  // controlled
      p["requires_prescription"] = true;
      p["is_controlled"] = true;
      break;
    // Every second such position loses its price: 39 and 119 do, while 79 stays a plain priced
    // product.
    case 39:  // no price
      if (i % 80 == 39) p.erase("price");
      break;
    default:
      break;
  }
  return p;
}

// Starting from an array makes n = 0 answer [] and not null. It takes n of at least 40 to see
// every shape, since the last one sits at position 39.
MenuJson MenuCatalog::products(int n) {
  MenuJson out = MenuJson::array();
  for (int i = 0; i < n; ++i) out.push_back(product(i));
  return out;
}

}  // namespace vtest
