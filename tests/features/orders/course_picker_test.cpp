// The cart line's course picker over a cart of its own: the chips it offers
// with the line's course selected, what a choice stores, and what an index
// outside the cart or a dismissal leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/course_picker.h"

namespace vel {
namespace {

class PickerCart final : public CourseCart {
 public:
  int lineCount() const override { return int(courses.size()); }
  std::optional<qint64> courseOf(int index) const override { return courses[std::size_t(index)]; }
  void setCourse(int index, std::optional<int> course) override {
    ++sets;
    courses[std::size_t(index)] = course ? std::optional<qint64>(*course) : std::nullopt;
  }
  std::vector<std::optional<qint64>> courses{2, 7, std::nullopt};
  int sets = 0;
};

int pickedChip(const CoursePicker& picker) {
  for (const CourseChip& c : picker.chipRows().rows())
    if (c.selected) return c.value;
  return -1;
}

TEST(CoursePicker, OffersNoneAndOneToFourWithTheLinesCourseSelected) {
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  PickerCart cart;
  CoursePicker picker(cart);
  picker.open(0);
  ASSERT_TRUE(picker.shown());
  QStringList labels;
  for (const CourseChip& c : picker.chipRows().rows()) labels << c.label;
  EXPECT_EQ(labels, (QStringList{"No course", "Course 1", "Course 2", "Course 3", "Course 4"}));
  EXPECT_EQ(pickedChip(picker), 2);
  // No course clears the line's course.
  picker.choose(0);
  EXPECT_FALSE(picker.shown());
  EXPECT_EQ(cart.courses[0], std::nullopt);
  // A course of 7 set elsewhere selects no chip; a choice replaces it.
  picker.open(1);
  EXPECT_EQ(pickedChip(picker), -1);
  picker.choose(3);
  EXPECT_EQ(cart.courses[1], 3);
  // No course at all selects the none chip; the same chip again stores the same.
  picker.open(2);
  EXPECT_EQ(pickedChip(picker), 0);
  picker.choose(0);
  EXPECT_EQ(cart.sets, 3);
  // Outside the cart: nothing; dismissed: nothing stored.
  picker.open(-1);
  picker.open(3);
  EXPECT_FALSE(picker.shown());
  picker.open(1);
  picker.dismiss();
  EXPECT_FALSE(picker.shown());
  EXPECT_EQ(cart.sets, 3);
  EXPECT_EQ(cart.courses[1], 3);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

}  // namespace
}  // namespace vel
