/*
 * Turns one cart line's course into a row of chips and writes the chosen one back. index_ holds
 * the line being edited and doubles as the open flag, with -1 for closed, so choose() and
 * dismiss() do nothing until open() has accepted a line.
 */
#include "features/orders/presentation/course_picker.h"

#include "core/i18n/app_i18n.h"

namespace vel {

CoursePicker::CoursePicker(CourseCart& cart, QObject* parent)
    : QObject(parent),
      cart_(cart),
      chips_([](const CourseChip& c) { return QString::number(c.value); },
             {{"value", [](const CourseChip& c) { return QVariant(c.value); }},
              {"label", [](const CourseChip& c) { return QVariant(c.label); }},
              {"selected", [](const CourseChip& c) { return QVariant(c.selected); }}}) {}

void CoursePicker::open(int index) {
  if (index < 0 || index >= cart_.lineCount()) return;
  const qint64 current = cart_.courseOf(index).value_or(0);
  std::vector<CourseChip> chips;
  for (int value = 0; value <= kCourses; ++value)
    chips.push_back({value,
                     value == 0 ? translate(QStringLiteral("courses.none"))
                                : translateNamed(QStringLiteral("courses.label"), {{QStringLiteral("n"), QString::number(value)}}),
                     value == current});
  chips_.replace(std::move(chips));
  index_ = index;
  emit changed();
}

void CoursePicker::choose(int value) {
  if (!shown()) return;
  const int index = index_;
  // Closed before the cart is written, so whatever reacts to the cart's change finds the picker
  // shut already.
  index_ = -1;
  emit changed();
  // The cart may have changed while the picker was open.
  if (index >= cart_.lineCount()) return;
  // Chip 0 becomes an empty course: choose(0) clears the line, choose(3) sets course 3.
  cart_.setCourse(index, value == 0 ? std::nullopt : std::optional<int>(value));
}

void CoursePicker::dismiss() {
  if (!shown()) return;
  index_ = -1;
  emit changed();
}

}  // namespace vel
