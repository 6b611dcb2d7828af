#pragma once
// The course of one line of the live cart, picked from the cart line's
// course action: no course or the courses 1 to 4, the line's own selected
// (one set to 7 elsewhere selects none). A choice applies at once; a
// dismissed picker changes nothing. QML: CoursePickerHostView over the
// till's one (CoursePicker).
#include <QtCore/QObject>

#include <optional>

#include "core/state/list_model.h"

namespace vel {

// The live cart's lines as the picker reads and sets them.
class CourseCart {
 public:
  virtual ~CourseCart() = default;
  virtual int lineCount() const = 0;
  virtual std::optional<qint64> courseOf(int index) const = 0;
  // The cart refuses a line already sent to the kitchen and keeps anything
  // outside 1 to 9 as no course.
  virtual void setCourse(int index, std::optional<int> course) = 0;
};

struct CourseChip {
  int value = 0;  // 0: no course
  QString label;
  bool selected = false;
  bool operator==(const CourseChip&) const = default;
};

class CoursePicker : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* chips READ chips CONSTANT)

 public:
  static constexpr int kCourses = 4;
  // `cart` outlives the picker.
  explicit CoursePicker(CourseCart& cart, QObject* parent = nullptr);

  bool shown() const { return index_ >= 0; }
  int lineIndex() const { return index_; }
  QAbstractItemModel* chips() { return &chips_; }
  const ListModel<CourseChip>& chipRows() const { return chips_; }

  // An index outside the cart shows nothing.
  Q_INVOKABLE void open(int index);
  Q_INVOKABLE void choose(int value);
  Q_INVOKABLE void dismiss();

 signals:
  void changed();

 private:
  CourseCart& cart_;
  int index_ = -1;
  ListModel<CourseChip> chips_;
};

}  // namespace vel
