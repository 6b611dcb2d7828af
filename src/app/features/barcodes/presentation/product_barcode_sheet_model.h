#pragma once
// The sheet that gives a product its main barcode (QML:
// ProductBarcodeSheet's model): scanned with the keyboard-wedge scanner,
// typed, or made by the back end. Every save goes to the back end at once;
// nothing is kept for later. The sheet's result is the last code it saved.
// Below the main barcode: the product's extra barcodes and the barcodes of
// its packs (product_barcode_sections.cpp).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/state/list_model.h"
#include "features/barcodes/product_barcode_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProductBarcodePorts;
class SellUnitCodeIndex;

// One extra barcode as its row shows it.
struct BarcodeAliasRow {
  QString aliasId;
  QString code;  // behind a left-to-right mark
  QString tag;
  bool removing = false;
  bool removeEnabled = false;
  bool operator==(const BarcodeAliasRow&) const = default;
};

// One pack as its row shows it; `editorOpen` puts the pack's editor below.
struct BarcodePackRow {
  QString packId;
  QString title;
  QString code;  // behind a left-to-right mark; empty without a code
  bool inactive = false;
  bool savedTick = false;
  bool editorOpen = false;
  QString editLabel;
  bool editEnabled = false;
  bool operator==(const BarcodePackRow&) const = default;
};

struct BarcodeWarningRow {
  QString key;
  QString text;
  bool operator==(const BarcodeWarningRow&) const = default;
};

class ProductBarcodeSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened for one product")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
  Q_PROPERTY(bool online READ online NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool showSaved READ showSaved NOTIFY changed)
  Q_PROPERTY(QString notice READ notice NOTIFY changed)
  Q_PROPERTY(QString noticeIcon READ noticeIcon NOTIFY changed)
  Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY changed)
  // "save", "print" or "done": the one primary button.
  Q_PROPERTY(QString primary READ primary NOTIFY changed)
  Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
  Q_PROPERTY(QString savedCode READ savedCode NOTIFY changed)

  // The extra barcodes.
  Q_PROPERTY(vel::RowListModel* aliasRows READ aliasRows CONSTANT)
  Q_PROPERTY(vel::RowListModel* aliasWarningRows READ aliasWarningRows CONSTANT)
  Q_PROPERTY(bool aliasesLoading READ aliasesLoading NOTIFY changed)
  Q_PROPERTY(bool aliasesLoaded READ aliasesLoaded NOTIFY changed)
  Q_PROPERTY(QString aliasesLoadError READ aliasesLoadError NOTIFY changed)
  // "No extra barcodes" once read, "needs internet" before.
  Q_PROPERTY(QString aliasesEmptyText READ aliasesEmptyText NOTIFY changed)
  Q_PROPERTY(bool canAlias READ canAlias NOTIFY changed)
  Q_PROPERTY(bool canOpenAliasForm READ canOpenAliasForm NOTIFY changed)
  Q_PROPERTY(bool aliasFormOpen READ aliasFormOpen NOTIFY changed)
  Q_PROPERTY(QString aliasInput READ aliasInput WRITE setAliasInput NOTIFY changed)
  Q_PROPERTY(QString aliasKind READ aliasKind WRITE setAliasKind NOTIFY changed)
  Q_PROPERTY(QString aliasError READ aliasError NOTIFY changed)
  Q_PROPERTY(bool aliasSaving READ aliasSaving NOTIFY changed)
  Q_PROPERTY(bool aliasSaveEnabled READ aliasSaveEnabled NOTIFY changed)

  // The packs.
  Q_PROPERTY(vel::RowListModel* packRows READ packRows CONSTANT)
  Q_PROPERTY(bool packsShown READ packsShown NOTIFY changed)
  Q_PROPERTY(bool packsLoading READ packsLoading NOTIFY changed)
  Q_PROPERTY(QString packsLoadError READ packsLoadError NOTIFY changed)
  Q_PROPERTY(bool canPack READ canPack NOTIFY changed)
  Q_PROPERTY(QString openPackId READ openPackId NOTIFY changed)
  Q_PROPERTY(QString packInput READ packInput WRITE setPackInput NOTIFY changed)
  Q_PROPERTY(QString packFieldLabel READ packFieldLabel NOTIFY changed)
  Q_PROPERTY(QString packError READ packError NOTIFY changed)
  Q_PROPERTY(bool packSaving READ packSaving NOTIFY changed)
  Q_PROPERTY(bool packGenerateEnabled READ packGenerateEnabled NOTIFY changed)
  Q_PROPERTY(bool packSaveEnabled READ packSaveEnabled NOTIFY changed)

 public:
  // `till` and `index` outlive the model. `canPrint`: the caller prints a
  // sticker for the saved code.
  ProductBarcodeSheetModel(ProductBarcodePorts& till, SellUnitCodeIndex& index, QString productId, QString productName,
                           QString currentBarcode, bool canPrint, QObject* parent = nullptr);
  ~ProductBarcodeSheetModel() override;

  QString title() const;
  QString hint() const;
  QString code() const { return code_; }
  // Only A-Z, a-z, 0-9, "-", "." and "_" stay, at most 64 of them.
  void setCode(const QString& v);
  QString error() const { return error_; }
  bool saving() const { return saving_; }
  bool canEdit() const;
  bool online() const;
  bool canSave() const { return canEdit() && online() && !saving_; }
  bool showSaved() const { return saved_ && code_.trimmed() == savedCode_; }
  QString notice() const;
  QString noticeIcon() const;
  bool canGenerate() const { return canSave() && savedCode_.isEmpty(); }
  QString primary() const;
  bool primaryEnabled() const;
  // The last code saved while the sheet was open.
  const std::optional<QString>& result() const { return result_; }
  QString savedCode() const { return savedCode_; }

  RowListModel* aliasRows() { return &aliasRows_; }
  RowListModel* aliasWarningRows() { return &warningRows_; }
  const std::vector<ProductBarcodeAlias>& aliases() const { return aliases_; }
  const QStringList& aliasWarnings() const { return aliasWarnings_; }
  bool aliasesLoading() const { return aliasesLoading_; }
  bool aliasesLoaded() const { return aliasesLoaded_; }
  QString aliasesLoadError() const { return aliasesLoadError_; }
  QString aliasesEmptyText() const;
  bool canAlias() const { return canEdit() && online(); }
  bool canOpenAliasForm() const { return canAlias() && aliasesLoaded_ && !savedCode_.isEmpty(); }
  bool aliasFormOpen() const { return aliasFormOpen_; }
  QString aliasInput() const { return aliasInput_; }
  void setAliasInput(const QString& v);
  QString aliasKind() const { return aliasKind_; }
  void setAliasKind(const QString& kind);
  QString aliasError() const { return aliasError_; }
  bool aliasSaving() const { return aliasSaving_; }
  bool aliasSaveEnabled() const { return canAlias() && !aliasSaving_ && !aliasInput_.trimmed().isEmpty(); }
  QString removingAliasId() const { return removingAliasId_; }

  RowListModel* packRows() { return &packRows_; }
  const std::vector<nlohmann::ordered_json>& packs() const { return packs_; }
  bool packsShown() const { return !packsLoadError_.isEmpty() || (packsLoaded_ && !packs_.empty()); }
  bool packsLoading() const { return packsLoading_; }
  bool packsLoaded() const { return packsLoaded_; }
  QString packsLoadError() const { return packsLoadError_; }
  bool canPack() const { return canEdit() && online(); }
  QString openPackId() const { return openPackId_; }
  QString packInput() const { return packInput_; }
  void setPackInput(const QString& v);
  QString packFieldLabel() const;
  QString packError() const { return packError_; }
  bool packSaving() const { return packSaving_; }
  bool packGenerateEnabled() const;
  bool packSaveEnabled() const { return canPack() && !packSaving_ && !packInput_.trimmed().isEmpty(); }
  QString lastSavedPackId() const { return lastSavedPackId_; }

  Q_INVOKABLE QString t(const QString& key) const;
  Q_INVOKABLE void save();
  Q_INVOKABLE void generate();
  // A scan from the scanner: into the field; never saved by itself.
  Q_INVOKABLE void scanned(const QString& code);
  // The primary button: Save, or close with the code to print, or close.
  Q_INVOKABLE void runPrimary();
  // The sheet went away: nothing that comes back afterwards changes it.
  Q_INVOKABLE void detach();

  // The sheet is on screen: both lists are read once online.
  Q_INVOKABLE void shown();
  Q_INVOKABLE void loadAliases();
  Q_INVOKABLE void openAliasForm();
  Q_INVOKABLE void closeAliasForm();
  Q_INVOKABLE void addAlias();
  Q_INVOKABLE void removeAlias(const QString& aliasId);
  Q_INVOKABLE void loadPacks();
  Q_INVOKABLE void openPack(const QString& packId);
  Q_INVOKABLE void closePack();
  // A generated code is made here and checked against every code the sheet
  // knows; a taken one is drawn again twice.
  Q_INVOKABLE void savePack(bool generate = false);
  // The name of what in this sheet already has `code`, other than the pack
  // `packId`: the product for its main or an extra barcode, else the other
  // pack's name.
  std::optional<QString> localOwner(const QString& code, const QString& packId) const;

  // A pack's name in the UI language (the other one when it has none), and
  // its factor as the row shows it: 6 for 6.0, 2.5 for "2.50", none blank.
  static QString packName(const nlohmann::ordered_json& pack);
  static QString packFactorText(const nlohmann::ordered_json& pack);
  static QString packCode(const nlohmann::ordered_json& pack);

  // The characters the field keeps of `text`.
  static QString fieldText(const QString& text);

 signals:
  void changed();
  // `printSticker`: closed by "Print sticker", with result() as the code.
  void closeRequested(bool printSticker);

 private:
  static QCoro::Task<void> runWrite(QPointer<ProductBarcodeSheetModel> self, std::optional<QString> code);
  static QCoro::Task<void> runLoadAliases(QPointer<ProductBarcodeSheetModel> self);
  static QCoro::Task<void> runAddAlias(QPointer<ProductBarcodeSheetModel> self, QString code, QString kind);
  static QCoro::Task<void> runRemoveAlias(QPointer<ProductBarcodeSheetModel> self, QString aliasId);
  static QCoro::Task<void> runLoadPacks(QPointer<ProductBarcodeSheetModel> self);
  static QCoro::Task<void> runSavePack(QPointer<ProductBarcodeSheetModel> self, QString packId, QString code,
                                       bool generate);
  void markSaved(const QString& code);
  QString say(const QString& failure) const;
  bool open() const { return !detached_; }
  const nlohmann::ordered_json* packOf(const QString& packId) const;
  void refreshRows();

  ProductBarcodePorts& till_;
  SellUnitCodeIndex& index_;
  QString productId_;
  QString productName_;
  bool canPrint_ = false;
  QString code_;
  QString savedCode_;
  QString error_;
  bool saving_ = false;
  bool scanned_ = false;
  bool saved_ = false;
  bool detached_ = false;
  std::optional<QString> result_;

  std::vector<ProductBarcodeAlias> aliases_;
  bool aliasesLoading_ = false;
  bool aliasesLoaded_ = false;
  QString aliasesLoadError_;
  bool aliasFormOpen_ = false;
  QString aliasInput_;
  QString aliasKind_ = QStringLiteral("manufacturer");
  QString aliasError_;
  QStringList aliasWarnings_;
  bool aliasSaving_ = false;
  QString removingAliasId_;  // alias ids are never empty: empty is none

  std::vector<nlohmann::ordered_json> packs_;
  bool packsLoading_ = false;
  bool packsLoaded_ = false;
  QString packsLoadError_;
  QString openPackId_;  // pack ids are never empty: empty is none
  QString packInput_;
  QString packError_;
  bool packSaving_ = false;
  QString lastSavedPackId_;

  ListModel<BarcodeAliasRow> aliasRows_;
  ListModel<BarcodeWarningRow> warningRows_;
  ListModel<BarcodePackRow> packRows_;
};

}  // namespace vel
