#pragma once
// One file under every spelling a path can take: "./", "..", "//", a repeat,
// relative and absolute, through a linked folder, and "link/..", which the
// text alone resolves to a folder that does not exist.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

class TPathSpellings {
 public:
  // Under ARoot: "fotos/" for the file AName (not written here) and
  // "outra/atalho", a link to "fotos". The current folder is ARoot until the
  // object goes, so that the relative spelling names the file.
  TPathSpellings(const QString& ARoot, const QString& AName)
      : FOldCurrent(QDir::currentPath()), FRoot(ARoot), FName(AName) {
    Ok = QDir(ARoot).mkpath(QStringLiteral("fotos")) && QDir(ARoot).mkpath(QStringLiteral("outra")) &&
         QFile::link(ARoot + QStringLiteral("/fotos"), ARoot + QStringLiteral("/outra/atalho")) &&
         QDir::setCurrent(ARoot);
  }
  ~TPathSpellings() { QDir::setCurrent(FOldCurrent); }
  TPathSpellings(const TPathSpellings&) = delete;
  TPathSpellings& operator=(const TPathSpellings&) = delete;

  // The plain absolute path.
  QString File() const { return FRoot + QStringLiteral("/fotos/") + FName; }
  // Every other spelling of File().
  QStringList Others() const {
    return {FRoot + QStringLiteral("/fotos/./") + FName,
            FRoot + QStringLiteral("/fotos//") + FName,
            FRoot + QStringLiteral("/outra/../fotos/") + FName,
            QStringLiteral("fotos/") + FName,
            QStringLiteral("./fotos/../fotos/") + FName,
            FRoot + QStringLiteral("/outra/atalho/") + FName,
            FRoot + QStringLiteral("/outra/atalho/../fotos/") + FName};
  }
  // What the text alone makes of the last spelling: a folder that does not exist.
  QString LexicalTwin() const { return FRoot + QStringLiteral("/outra/fotos/") + FName; }

  bool Ok = false;

 private:
  QString FOldCurrent, FRoot, FName;
};
