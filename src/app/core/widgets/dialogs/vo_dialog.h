#pragma once
// The dialog family: colours of the card per appearance mode, the sheet
// width rules, the reasons of the reason dialog with its validation, and the
// presenter through which C++ flows ask a yes/no question.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include "core/state/list_model.h"
#include "core/theme/served_theme.h"

#include <optional>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class VoTone { neutral, danger, warning, success };

struct VoDialogColors {
  bool dark = false;
  QRgb surface = 0;
  QRgb title = 0;
  QRgb body = 0;
  QRgb border = 0;
  QRgb field = 0;
  QRgb button = 0;
  QRgb onButton = 0;

  // From `theme` (a controller's current()): black over dark; every other
  // mode is light.
  static VoDialogColors of(const PosThemeData& theme);
  static QRgb tone(VoTone tone, const PosThemeData& theme);
  bool operator==(const VoDialogColors&) const = default;
};

struct VoSheetWidth {
  // The widest a sheet may be in a window of `windowWidth`.
  static double maxWidth(double windowWidth, bool wide);
};

struct VoReason {
  QString code;
  QString labelKey;
  QString icon;
  bool noteRequired = false;
};

// The five default reasons, in order.
const QList<VoReason>& defaultVoReasons();

struct VoReasonResult {
  QString reason;      // the translated label, for display (empty without reasons)
  QString note;        // trimmed
  QString reasonCode;  // the stable code (empty without reasons)

  // What goes to the audit trail: the reason code, " — " and the note when
  // both are set, else whichever is set. The translated label is not used:
  // the trail must read the same whatever language the till showed.
  QString auditText() const;
  // The label joined the same way, for display.
  QString displayText() const;
};

// One reason chip as the dialog shows it.
struct VoReasonRow {
  QString code;
  QString labelKey;
  QString icon;
  bool noteRequired = false;
  bool selected = false;
  bool operator==(const VoReasonRow&) const = default;
};

// The reason dialog's state while it is open.
class VoReasonDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool noteRequired READ noteRequiredFlag WRITE setNoteRequired NOTIFY changed)
  // [{code, label, icon, noteRequired}]; defaults to the five reasons. Set
  // an empty list for a note-only dialog.
  Q_PROPERTY(QVariantList reasons READ reasonsForView WRITE setReasons NOTIFY changed)
  // The chips: code, labelKey, icon, noteRequired, selected.
  Q_PROPERTY(QObject* reasonRows READ reasonRows CONSTANT)
  Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
  Q_PROPERTY(bool submitted READ submitted NOTIFY changed)
  Q_PROPERTY(bool noteNeeded READ noteNeeded NOTIFY changed)
  Q_PROPERTY(bool valid READ valid NOTIFY changed)
  Q_PROPERTY(bool showReasonError READ showReasonError NOTIFY changed)
  Q_PROPERTY(bool showNoteError READ showNoteError NOTIFY changed)

 public:
  static constexpr int kMaxNote = 255;
  explicit VoReasonDialogModel(QObject* parent = nullptr);

  void setReasonList(QList<VoReason> reasons);
  bool noteRequiredFlag() const { return noteRequired_; }
  void setNoteRequired(bool v);
  QVariantList reasonsForView() const;
  void setReasons(const QVariantList& reasons);
  ListModel<VoReasonRow>* reasonRows() { return &rows_; }
  QString selectedCode() const { return selected_; }
  QString note() const { return note_; }
  void setNote(const QString& note);
  bool submitted() const { return submitted_; }
  bool noteNeeded() const;
  bool valid() const;
  bool showReasonError() const { return submitted_ && !reasons_.isEmpty() && selected_.isEmpty(); }
  bool showNoteError() const { return submitted_ && noteNeeded() && note_.trimmed().isEmpty(); }

  Q_INVOKABLE void select(const QString& code);
  // Valid: the result; else the submitted flag is set and nothing returned.
  std::optional<VoReasonResult> submit();
  // QML: {reason, note, reasonCode, auditText} or an empty map when not valid.
  Q_INVOKABLE QVariantMap submitForView();

 signals:
  void changed();

 private:
  const VoReason* selectedReason() const;
  void showRows();
  QList<VoReason> reasons_;
  bool noteRequired_ = false;
  QString selected_;
  QString note_;
  bool submitted_ = false;
  ListModel<VoReasonRow> rows_;
};

struct ConfirmRequest {
  QString confirmLabel;
  QString title;
  QString message;
  QString icon = QStringLiteral("info");
  VoTone tone = VoTone::neutral;
  QString cancelLabel;  // empty: the translation of "voDialog.back"
  QString confirmKey;   // empty: "voDialog.primary"
};

// A question that wants a reason (one of the default five) and a note.
struct ReasonRequest : ConfirmRequest {
  bool noteRequired = false;
  // False: no reasons to pick from, the note alone.
  bool presetReasons = true;
};

// How C++ flows ask the cashier a yes/no question or a reason. The
// composition root makes the till's (QML: VoDialogPresenter) and hands it
// to the flows that ask; a view QML makes takes it as a property. A test
// gives one that answers as it likes.

class VoDialogPresenter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // True only when the cashier confirmed.
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  // The reason and note given; none when the cashier backed out.
  virtual QCoro::Task<std::optional<VoReasonResult>> askReason(ReasonRequest request) = 0;
};

// The till's: the QML VoConfirmDialog over the app window; false when there
// is no window to show it in.
class WindowDialogPresenter final : public VoDialogPresenter {
  Q_OBJECT

 public:
  using VoDialogPresenter::VoDialogPresenter;
  QCoro::Task<bool> confirm(ConfirmRequest request) override;
  QCoro::Task<std::optional<VoReasonResult>> askReason(ReasonRequest request) override;
};

// QML helpers: VoDialogKit.colors (map), VoDialogKit.tone("danger"),
// VoDialogKit.sheetMaxWidth(w, wide).
class QmlVoDialogKit : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(VoDialogKit)
  QML_SINGLETON
  Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed)
  Q_PROPERTY(QString barrierColor READ barrierColor CONSTANT)

 public:
  static QmlVoDialogKit* create(QQmlEngine* engine, QJSEngine*);
  explicit QmlVoDialogKit(ServedTheme served);
  QVariantMap colors() const;
  QString barrierColor() const { return QStringLiteral("#8C0B1530"); }
  Q_INVOKABLE QColor tone(const QString& tone) const;
  Q_INVOKABLE double sheetMaxWidth(double windowWidth, bool wide) const { return VoSheetWidth::maxWidth(windowWidth, wide); }

 signals:
  void changed();

 private:
  ServedTheme served_;
};

}  // namespace vel
