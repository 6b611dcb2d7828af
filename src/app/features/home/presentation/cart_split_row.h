#pragma once
// What the cart split row shows and does: the panel's width for the row's
// size, the seam's drag preview and its settling, the slider's value label
// and steps, and the handle's label. The view (CartSplitRow.qml) gives it the
// row's measures and the root's CartPanelPrefs; the arithmetic is
// CartSeamGeometry's.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/cart_split_layout.h"

namespace vel {

class CartSplitModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* prefs READ prefsObject WRITE setPrefsObject NOTIFY changed)
  Q_PROPERTY(double rowWidth READ rowWidth WRITE setRowWidth NOTIFY changed)
  Q_PROPERTY(double navigationWidth READ navigationWidth WRITE setNavigationWidth NOTIFY changed)
  Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY changed)
  Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
  Q_PROPERTY(bool rtl READ rtl WRITE setRtl NOTIFY changed)
  Q_PROPERTY(bool payScreenShown READ payScreenShown WRITE setPayScreenShown NOTIFY changed)

  Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
  Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
  Q_PROPERTY(bool seamEnabled READ seamEnabled NOTIFY changed)
  Q_PROPERTY(double available READ available NOTIFY changed)
  Q_PROPERTY(double collapsedWidth READ collapsedWidth NOTIFY changed)
  Q_PROPERTY(double panelWidth READ panelWidth NOTIFY changed)
  Q_PROPERTY(int effectiveSnap READ effectiveSnap NOTIFY changed)
  // The three snap widths and whether each fits (the guide's ticks).
  Q_PROPERTY(QVariantList snapWidths READ snapWidths NOTIFY changed)
  Q_PROPERTY(QVariantList snapAllowed READ snapAllowed NOTIFY changed)
  Q_PROPERTY(QString valueLabel READ valueLabel NOTIFY changed)
  Q_PROPERTY(QString seamLabel READ seamLabel NOTIFY changed)
  Q_PROPERTY(QString handleLabel READ handleLabel NOTIFY changed)
  // The drag preview: only while a drag runs.
  Q_PROPERTY(bool dragging READ dragging NOTIFY previewChanged)
  Q_PROPERTY(double previewWidth READ previewWidth NOTIFY previewChanged)
  Q_PROPERTY(QString previewPercent READ previewPercent NOTIFY previewChanged)

 public:
  explicit CartSplitModel(QObject* parent = nullptr);

  QObject* prefsObject() const { return prefs_; }
  void setPrefsObject(QObject* prefs);
  void setPrefs(CartPanelPrefs* prefs) { setPrefsObject(prefs); }
  double rowWidth() const { return rowWidth_; }
  void setRowWidth(double v) { setInput(rowWidth_, v); }
  double navigationWidth() const { return navigationWidth_; }
  void setNavigationWidth(double v) { setInput(navigationWidth_, v); }
  double gap() const { return gap_; }
  void setGap(double v) { setInput(gap_, v); }
  double textScale() const { return textScale_; }
  void setTextScale(double v) { setInput(textScale_, v); }
  bool rtl() const { return rtl_; }
  void setRtl(bool v);
  bool payScreenShown() const { return payScreenShown_; }
  void setPayScreenShown(bool v);

  CartLayout layout() const;
  bool expanded() const { return layout().state == CartPanelState::expanded; }
  bool collapsed() const { return layout().state == CartPanelState::collapsed; }
  bool hidden() const { return layout().state == CartPanelState::hidden; }
  bool seamEnabled() const { return !payScreenShown_; }
  CartSeamGeometry geometry() const;
  double available() const { return geometry().available; }
  double collapsedWidth() const { return CartPanelPrefs::collapsedWidth(textScale_); }
  double panelWidth() const;
  int effectiveSnap() const;
  QVariantList snapWidths() const;
  QVariantList snapAllowed() const;
  QString valueLabel() const;
  QString seamLabel() const;
  QString handleLabel() const;
  bool dragging() const { return preview_.has_value(); }
  double previewWidth() const { return preview_.value_or(0); }
  QString previewPercent() const;

  // The seam's horizontal drag (pointer pixels, velocity in pixels a
  // second); the panel keeps its width until the end.
  Q_INVOKABLE void dragStart();
  Q_INVOKABLE void dragUpdate(double dx);
  Q_INVOKABLE void dragEnd(double vx);
  Q_INVOKABLE void dragCancel() { dragEnd(0); }
  // The slider's increase (+1) and decrease (-1).
  Q_INVOKABLE void step(int direction);
  Q_INVOKABLE void resetToDefault();
  Q_INVOKABLE void toggleCollapse();
  Q_INVOKABLE void expand();
  Q_INVOKABLE void hide();

 signals:
  void changed();
  void previewChanged();

 private:
  void setInput(double& slot, double value);
  CartPanelPrefs* prefs() const { return prefs_.data(); }

  QPointer<CartPanelPrefs> prefs_;
  QMetaObject::Connection prefsChanged_;
  double rowWidth_ = 0;
  double navigationWidth_ = 0;
  double gap_ = 0;
  double textScale_ = 1;
  bool rtl_ = true;
  bool payScreenShown_ = false;
  // The drag: its start width, the distance moved and the preview.
  double startWidth_ = 0;
  double distance_ = 0;
  std::optional<double> preview_;
};

}  // namespace vel
