#pragma once
// The glue between the cart's sheets (QML) and their models: each sheet
// makes one of these on the live cart holder it is given, and the object
// builds the sheet's model once QML has set its properties. The models see
// the holder through the editor interfaces it implements.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "features/cart/domain/cart_editors.h"
#include "features/cart/presentation/attach_customer_model.h"
#include "features/cart/presentation/delivery_address_form.h"
#include "features/cart/presentation/note_chips_model.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/server_line_editor.h"

namespace vel {

// What every sheet's glue shares: the holder it works on, and the build
// once QML has set the properties.
class CartSheetGlue : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)

 public:
  explicit CartSheetGlue(QObject* parent = nullptr) : QObject(parent) {}

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  void classBegin() override {}
  void componentComplete() override;

 signals:
  void cartChanged();

 protected:
  // Called once, with the holder set.
  virtual void build(OrderDetailsCubit& cart) = 0;

 private:
  QPointer<OrderDetailsCubit> cart_;
  bool complete_ = false;
  bool built_ = false;
  void tryBuild();
};

// The plain line editor of one line: quantity, note (not for a server
// line), save and delete. The line is found again by its identity at every
// step, so a line that moved while the sheet was open is still the one
// saved, and one that left the cart is left alone.
class CartLineEditorSheetModel : public CartSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
  Q_PROPERTY(bool valid READ valid NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString addonsText READ addonsText NOTIFY changed)
  Q_PROPERTY(int quantity READ quantity NOTIFY changed)
  Q_PROPERTY(bool canLower READ canLower NOTIFY changed)
  Q_PROPERTY(bool showsNote READ showsNote NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)

 public:
  explicit CartLineEditorSheetModel(QObject* parent = nullptr) : CartSheetGlue(parent) {}

  int index() const { return index_; }
  void setIndex(int index);
  bool valid() const { return editor_.has_value(); }
  QString name() const { return name_; }
  QString addonsText() const { return addons_; }
  int quantity() const { return editor_ ? int(editor_->quantity()) : 1; }
  bool canLower() const { return editor_ && editor_->canLower(); }
  bool showsNote() const { return editor_ && editor_->showsNote(); }
  QString note() const { return editor_ ? editor_->note() : QString(); }
  void setNote(const QString& note);

  Q_INVOKABLE void lower();
  Q_INVOKABLE void raise();
  // Writes quantity and note into the line (when still in the cart); closes.
  Q_INVOKABLE void save();
  // Removes a local line (with its undo) or voids a server line; closes.
  Q_INVOKABLE void remove();

 signals:
  void indexChanged();
  void changed();
  void closeRequested();

 protected:
  void build(OrderDetailsCubit& cart) override;

 private:
  int currentIndex() const;

  int index_ = -1;
  std::optional<PlainLineEditorModel> editor_;
  QString name_, addons_;
};

// The note dialog for the order note (lineIndex -1) or one line's note.
// The quick notes are kept in the store the view gives (Prefs), as it is
// when the dialog is built.
class CartNoteSheetModel : public CartSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  Q_PROPERTY(int lineIndex READ lineIndex WRITE setLineIndex NOTIFY lineIndexChanged)
  Q_PROPERTY(QObject* dialog READ dialog NOTIFY built)

 public:
  explicit CartNoteSheetModel(QObject* parent = nullptr) : CartSheetGlue(parent) {}
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  int lineIndex() const { return lineIndex_; }
  void setLineIndex(int index);
  QObject* dialog() const { return dialog_; }
  NoteDialogModel* noteDialog() const { return dialog_; }

 signals:
  void prefsChanged();
  void lineIndexChanged();
  void built();

 protected:
  void build(OrderDetailsCubit& cart) override;

 private:
  QPointer<CacheHelper> prefs_;
  int lineIndex_ = -1;
  NoteDialogModel* dialog_ = nullptr;
};

// The attach-customer sheet.
class CartAttachCustomerSheetModel : public CartSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* sheet READ sheet NOTIFY built)

 public:
  explicit CartAttachCustomerSheetModel(QObject* parent = nullptr) : CartSheetGlue(parent) {}
  QObject* sheet() const { return sheet_; }

 signals:
  void built();

 protected:
  void build(OrderDetailsCubit& cart) override;

 private:
  AttachCustomerModel* sheet_ = nullptr;
};

// The delivery drop-off dialog, in the store currency.
class CartDeliverySheetModel : public CartSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currencyCode READ currencyCode WRITE setCurrencyCode NOTIFY currencyCodeChanged)
  Q_PROPERTY(QObject* form READ form NOTIFY built)

 public:
  explicit CartDeliverySheetModel(QObject* parent = nullptr) : CartSheetGlue(parent) {}
  QString currencyCode() const { return currency_; }
  void setCurrencyCode(const QString& code);
  QObject* form() const { return form_; }

 signals:
  void currencyCodeChanged();
  void built();

 protected:
  void build(OrderDetailsCubit& cart) override;

 private:
  QString currency_ = QStringLiteral("SAR");
  DeliveryAddressForm* form_ = nullptr;
};

// What the cart's delivery card shows, following every state of the cart.
class DeliveryCardModel : public CartSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool complete READ complete NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  Q_PROPERTY(QString addressLine READ addressLine NOTIFY viewChanged)
  Q_PROPERTY(QString contactLine READ contactLine NOTIFY viewChanged)
  Q_PROPERTY(bool codDelivery READ codDelivery NOTIFY viewChanged)
  Q_PROPERTY(QString paymentLine READ paymentLine NOTIFY viewChanged)
  Q_PROPERTY(QString feeLine READ feeLine NOTIFY viewChanged)

 public:
  explicit DeliveryCardModel(QObject* parent = nullptr) : CartSheetGlue(parent) {}
  bool complete() const { return view_.complete; }
  QString title() const { return view_.title; }
  QString addressLine() const { return view_.addressLine; }
  QString contactLine() const { return view_.contactLine; }
  bool codDelivery() const { return view_.codDelivery; }
  QString paymentLine() const { return view_.paymentLine; }
  QString feeLine() const { return view_.feeLine; }

 signals:
  void viewChanged();

 protected:
  void build(OrderDetailsCubit& cart) override;

 private:
  void refresh();
  DeliveryCardView view_;
};

}  // namespace vel
