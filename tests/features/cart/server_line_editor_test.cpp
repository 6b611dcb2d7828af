// The cart line editor's choice between the options sheet and the plain
// editor, and the plain editor's quantity, note and delete result.
#include <gtest/gtest.h>

#include "features/cart/presentation/server_line_editor.h"

namespace {

using EditorJson = nlohmann::ordered_json;

// One product that offers both valid and stale choices: variants 1 and 2 and the unit "box" are
// active, variant 3 and the unit "crate" exist but are inactive, and "o9" is in no option group.
vel::Products editorProduct() {
  return vel::Products::fromJson(EditorJson{
      {"id", 42},
      {"name", "Latte"},
      {"price", "12"},
      {"variants", EditorJson::array({{{"id", 1}, {"is_active", true}},
                                      {{"id", 2}, {"is_active", true}},
                                      {{"id", 3}, {"is_active", false}}})},
      {"sell_units", EditorJson::array({{{"id", "box"}, {"factor", 6}, {"price", "60"}, {"is_active", true}},
                                        {{"id", "crate"}, {"factor", 24}, {"price", "200"}, {"is_active", false}}})},
      {"option_groups", EditorJson::array({{{"id", "g1"}, {"options", EditorJson::array({{{"id", "o1"}}, {{"id", "o2"}}})}}})},
  });
}

TEST(LineEditorChoice, TheOptionsSheetOnlyWhenTheProductStillDescribesTheLine) {
  const vel::Products full = editorProduct();
  vel::Products plain = vel::Products::fromJson(EditorJson{{"id", 42}, {"name", "Water"}, {"price", "2"}});
  // Starts as a copy of the plain product and gets one active variant. A single variant leaves the
  // cashier nothing to choose, so the plain editor is still expected.
  vel::Products oneVariant = plain;
  oneVariant.lists.edit().variants = {vel::ProductVariant::fromJson(EditorJson{{"id", 1}, {"is_active", true}})};

  struct Case {
    const char* what;
    // Changes only what the case is about, on a fresh line, so no case depends on the one before
    // it.
    std::function<void(vel::SelectOrderProductModel&)> line;
    std::optional<vel::Products> product;
    bool sheet;
  };
  const auto none = [](vel::SelectOrderProductModel&) {};
  // Two cases expect the sheet. The others expect the plain editor for one of three reasons: the
  // product has nothing to choose or was not found, the line holds a choice the product no longer
  // offers, or the line is weighed, repriced or already on the server. The last group uses the
  // full product, so the line alone decides.
  const std::vector<Case> cases = {
      {"choices that all still exist", [](auto& l) { l.optionIds = {"o1", "o2"}; l.variantId = "2"; l.sellUnitId = "box"; }, full, true},
      {"nothing chosen on a product with choices", none, full, true},
      {"a plain product", none, plain, false},
      {"one active variant only", none, oneVariant, false},
      {"no product found", none, std::nullopt, false},
      {"an add-on option deleted from the product", [](auto& l) { l.optionIds = {"o9"}; }, full, false},
      {"a variant no longer active", [](auto& l) { l.variantId = "3"; }, full, false},
      {"an inactive sell unit", [](auto& l) { l.sellUnitId = "crate"; }, full, false},
      {"a weighed line", [](auto& l) { l.weight = vel::Decimal(2); }, full, false},
      {"a price override", [](auto& l) { l.priceOverride = vel::Decimal(5); }, full, false},
      {"a server line", [](auto& l) { l.isServerLine = true; l.serverItemId = "7"; }, full, false},
  };
  for (const auto& c : cases) {
    vel::SelectOrderProductModel line;
    line.productId = "42";
    c.line(line);
    // optionsProductFor gives the product to open the sheet with, or no value for the plain
    // editor. The case's text is printed on failure, since the loop hides which one ran.
    EXPECT_EQ(vel::optionsProductFor(line, c.product).has_value(), c.sheet) << c.what;
  }
}

TEST(PlainLineEditor, QuantityNeverBelowOneAndTheServerLineHasNoNote) {
  vel::SelectOrderProductModel local;
  // A line with quantity 0 opens at 1, and lower() at 1 changes nothing. The two raises then give
  // 3; had the editor still held 0 inside, they would give 2.
  local.quantity = 0;
  local.note = "no sugar";
  vel::PlainLineEditorModel editor(local);
  EXPECT_EQ(editor.quantity(), 1);
  EXPECT_FALSE(editor.canLower());
  editor.lower();
  EXPECT_EQ(editor.quantity(), 1);
  editor.raise();
  editor.raise();
  EXPECT_EQ(editor.quantity(), 3);
  EXPECT_TRUE(editor.canLower());
  EXPECT_TRUE(editor.showsNote());
  EXPECT_EQ(editor.note(), QStringLiteral("no sugar"));
  // The editor hands back the identity of the line it was opened on, so its result can be matched
  // to that line.
  EXPECT_EQ(editor.lineIdentity(), local.identity());
  EXPECT_EQ(editor.deleteResult(), vel::PlainLineEditorModel::Result::removeLine);
  EXPECT_EQ(vel::PlainLineEditorModel::resultText(editor.deleteResult()), QString());

  vel::SelectOrderProductModel server;
  server.isServerLine = true;
  server.serverItemId = "7001";
  server.quantity = 2;
  vel::PlainLineEditorModel serverEditor(server);
  // The same model serves both kinds of line, and isServerLine decides: the note field is hidden,
  // and delete asks for a void instead of a plain removal.
  EXPECT_FALSE(serverEditor.showsNote());
  EXPECT_EQ(serverEditor.quantity(), 2);
  EXPECT_EQ(serverEditor.deleteResult(), vel::PlainLineEditorModel::Result::voidServerLine);
  // The result also travels as text, and this value is what tells a void apart from removing a
  // local line.
  EXPECT_EQ(vel::PlainLineEditorModel::resultText(serverEditor.deleteResult()), QStringLiteral("void-server-line"));
}

}  // namespace
