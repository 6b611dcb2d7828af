#pragma once
// The cart's offers panel as QML sees it: whether offers apply, the voucher
// pill or button, the voucher's error, free items, a promotion the entered
// code displaced, the server's hints and the offline line. Everything reads
// the cart's pricing and follows it as it changes.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "features/sale/offer_receipt_line.h"

namespace vel {

class CartPricing;
class PropertyChanges;

struct OfferFreeItemRow {
  QString key;
  QString name;
  int quantity = 1;
  QString text;  // "Free item: Cookie ×2"
  bool operator==(const OfferFreeItemRow&) const = default;
};

struct OfferNudgeRow {
  QString key;
  QString text;
  bool operator==(const OfferNudgeRow&) const = default;
};

class CartOffersPanelModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made over the cart's pricing")
  Q_PROPERTY(bool offersApplied READ offersApplied NOTIFY offersAppliedChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool voucherButtonVisible READ voucherButtonVisible NOTIFY voucherButtonVisibleChanged)
  // Empty while no voucher is set.
  Q_PROPERTY(QString voucherPillText READ voucherPillText NOTIFY voucherPillTextChanged)
  Q_PROPERTY(QString voucherError READ voucherError NOTIFY voucherErrorChanged)
  Q_PROPERTY(QString blockedByCodeText READ blockedByCodeText NOTIFY blockedByCodeTextChanged)
  Q_PROPERTY(bool unavailable READ unavailable NOTIFY unavailableChanged)
  Q_PROPERTY(QAbstractListModel* freeItems READ freeItems CONSTANT)
  Q_PROPERTY(QAbstractListModel* nudges READ nudges CONSTANT)

 public:
  explicit CartOffersPanelModel(CartPricing& pricing, QObject* parent = nullptr);
  ~CartOffersPanelModel() override;

  bool offersApplied() const;
  bool loading() const;
  bool voucherButtonVisible() const;
  QString voucherPillText() const;
  QString voucherError() const;
  QString blockedByCodeText() const;
  bool unavailable() const;
  QAbstractListModel* freeItems() { return &freeItems_; }
  QAbstractListModel* nudges() { return &nudges_; }
  const ListModel<OfferFreeItemRow>& freeItemRows() const { return freeItems_; }
  const ListModel<OfferNudgeRow>& nudgeRows() const { return nudges_; }

  // The voucher pill's remove button.
  Q_INVOKABLE void removeVoucher();

  // The name of a summary line: a generic name by its kind, then " · " and
  // its own label when that differs.
  static QString offerLineLabel(const OfferReceiptLine& line, bool arabic);

 signals:
  void offersAppliedChanged();
  void loadingChanged();
  void voucherButtonVisibleChanged();
  void voucherPillTextChanged();
  void voucherErrorChanged();
  void blockedByCodeTextChanged();
  void unavailableChanged();

 private:
  void refresh();

  CartPricing& pricing_;
  ListModel<OfferFreeItemRow> freeItems_;
  ListModel<OfferNudgeRow> nudges_;
  std::unique_ptr<PropertyChanges> changes_;
};

}  // namespace vel
