#pragma once
// Three small panels of the settings page: the store currency, shown and
// not chosen (it follows the store profile); the language chooser of the
// six languages, which stores "lang" and switches the whole interface; and
// the notifications switch, which moves once the push messages are done.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "core/state/list_model.h"
#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

class CacheHelper;

class CurrencyPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
  // The code, " — " and the currency's name in the UI's language.
  Q_PROPERTY(QString line READ line NOTIFY changed)

 public:
  explicit CurrencyPanel(QObject* parent = nullptr);
  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  QString symbol() const;
  QString line() const;

 signals:
  void changed();

 private:
  QPointer<SettingsPagePorts> till_;
  QMetaObject::Connection follows_;
};

struct LanguagePanelRow {
  QString code;
  QString name;
  // The flag picture's address; empty when the till has none for it.
  QString flag;
  bool selected = false;
  bool operator==(const LanguagePanelRow&) const = default;
};

// The six languages in the panel's order: codes and their own names.
const std::vector<std::pair<QString, QString>>& panelLanguages();
// The selected index: the UI's language when it is one of the list, else
// the stored "lang" (absent is "en"), else Arabic (0).
int languagePanelIndex(const std::optional<QString>& storedLang, const QString& uiLanguage);

class LanguagePanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* languages READ languages CONSTANT)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
  // The UI language's flag for the header.
  Q_PROPERTY(QString flag READ flag NOTIFY changed)

 public:
  explicit LanguagePanel(QObject* parent = nullptr);
  ~LanguagePanel() override;
  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  QAbstractListModel* languages() const { return languages_.get(); }
  int selectedIndex() const { return selected_; }
  QString flag() const;

  // Stores the language under "lang" and switches the interface to it.
  Q_INVOKABLE void choose(int index);

 signals:
  void changed();

 private:
  void rebuild();
  QString flagOf(const QString& code) const;

  QPointer<SettingsPagePorts> till_;
  int selected_ = 0;
  std::unique_ptr<ListModel<LanguagePanelRow>> languages_;
};

class NotificationsPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  // A switch under way: its push work is not done yet.
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  using QObject::QObject;
  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  bool enabled() const { return enabled_; }
  bool busy() const { return busy_; }

  Q_INVOKABLE void setOn(bool on);

 signals:
  void changed();

 private:
  void follow();
  QCoro::Task<void> toggle(bool on);

  QPointer<SettingsPagePorts> till_;
  QMetaObject::Connection follows_;
  bool enabled_ = true;
  bool busy_ = false;
};

}  // namespace vel
