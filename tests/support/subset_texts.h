#pragma once
// The texts the four languages beside Arabic and English must hold: the keys
// of the English tables that src/app/core/i18n/texts/README.md lists between
// its "subset files" markers, read from the sources.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vtest {

struct SubsetKey {
  QString file;
  QString key;
};

// The listed files, relative to the source folder.
QStringList subsetFiles();
// The keys of the tables `file` registers for English.
QList<SubsetKey> englishKeysOf(const QString& file);
QList<SubsetKey> subsetKeys();

}  // namespace vtest
