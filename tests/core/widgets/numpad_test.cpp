// The keypad's key rules.
#include <gtest/gtest.h>

#include "core/widgets/layout/pos_numpad.h"

using vel::PosNumpad;

namespace {

// One key press: the text before it, the key, the rules in force and the text expected after it. A
// key that is refused is written as expected equal to text.
struct KeyCase {
  const char* text;
  const char* key;
  bool decimal;
  int maxDigits;  // 0: none
  bool ip;
  const char* expected;
};

// Readable (and stable) in test lists and failure messages.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "'" << c.text << "' + '" << c.key << "'"; }

class NumpadTest : public ::testing::TestWithParam<KeyCase> {};

// The table can't hold an empty optional, so 0 stands for no limit and is turned into nullopt
// here. The result is compared as std::string so that a failure prints readable text.
TEST_P(NumpadTest, Applies) {
  const auto& c = GetParam();
  const auto max = c.maxDigits > 0 ? std::optional<int>(c.maxDigits) : std::nullopt;
  EXPECT_EQ(PosNumpad::apply(c.text, c.key, c.decimal, max, c.ip).toStdString(), std::string(c.expected))
      << "text '" << c.text << "' key '" << c.key << "'";
}

// A lone "0" gives way to the next digit in a number, so "0" and "5" make "5", but an address
// keeps it and "0" and "1" make "01". In an address a fourth digit in a part is refused, as are an
// empty part and a fourth point.
INSTANTIATE_TEST_SUITE_P(
    Rules, NumpadTest,
    ::testing::Values(
        KeyCase{"", ".", true, 0, false, "0."}, KeyCase{"1.5", ".", true, 0, false, "1.5"},
        KeyCase{"12", ".", false, 0, false, "12"}, KeyCase{"12", ".", true, 0, false, "12."},
        KeyCase{"0", "0", true, 0, false, "0"}, KeyCase{"0", "5", true, 0, false, "5"},
        KeyCase{"0.", "0", true, 0, false, "0.0"},
        // Nine digits at most; the point does not count.
        KeyCase{"1234.5678", "9", true, 9, false, "1234.56789"},
        KeyCase{"1234.56789", "1", true, 9, false, "1234.56789"},
        KeyCase{"123456789", ".", true, 9, false, "123456789."},
        KeyCase{"", "del", true, 0, false, ""}, KeyCase{"12.", "del", true, 0, false, "12"},
        KeyCase{"1234.5", "clear", true, 0, false, ""},
        // IPv4 entry.
        KeyCase{"", ".", false, 0, true, ""}, KeyCase{"192.", ".", false, 0, true, "192."},
        KeyCase{"192", "1", false, 0, true, "192"}, KeyCase{"192", ".", false, 0, true, "192."},
        KeyCase{"192.168.1.20", ".", false, 0, true, "192.168.1.20"},
        KeyCase{"192.168.1", ".", false, 0, true, "192.168.1."},
        KeyCase{"192.168.1.2", "5", false, 0, true, "192.168.1.25"},
        KeyCase{"192.168.1.255", "5", false, 0, true, "192.168.1.255"},
        KeyCase{"0", "1", false, 0, true, "01"}, KeyCase{"10.0.0.1", "del", false, 0, true, "10.0.0."}));

// The result is the name of a keypad key, with Enter as "submit", or an empty string for a key the
// keypad doesn't have.
TEST(NumpadHardwareKeys, DigitsAndEditingKeysOnly) {
  vel::QmlPosNumpad rules;
  EXPECT_EQ(rules.keyForEvent(Qt::Key_7, "7"), "7");
  EXPECT_EQ(rules.keyForEvent(Qt::Key_Period, "."), ".");
  EXPECT_EQ(rules.keyForEvent(Qt::Key_Backspace, ""), "del");
  EXPECT_EQ(rules.keyForEvent(Qt::Key_Enter, "\r"), "submit");
  EXPECT_EQ(rules.keyForEvent(Qt::Key_A, "a"), "");
  EXPECT_EQ(rules.keyForEvent(0, QString::fromUtf8("٣")), "");  // not one of "0".."9"
}

}  // namespace
