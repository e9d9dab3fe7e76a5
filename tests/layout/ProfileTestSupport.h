#pragma once
// Helpers of the preference-learning tests: a fixture with a fixed
// clock, a fixed random source and its own profile folder, and readers of the
// written lines.

#include "layout/UEditorialProfile.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

class ProfileFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedSwitches = LayoutSwitches;
    LayoutSwitches = TEditorialLayoutSwitches{};
    EditorialProfileDirOverride = env.Path("perfil");
    SetClock(QDate(2024, 5, 1), QTime(14, 3, 9));
    SetRandom(7);
    EditorialProfileResetSession();
  }
  void TearDown() override {
    EditorialProfileResetSession();
    EditorialProfileClock = nullptr;
    EditorialProfileRandom = nullptr;
    EditorialProfileDirOverride.clear();
    LayoutSwitches = FSavedSwitches;
  }

  void SetClock(QDate date, QTime time) {
    const QDateTime t(date, time);
    EditorialProfileClock = [t] { return t; };
  }
  // Every draw returns `value` (reduced below the bound).
  void SetRandom(std::uint32_t value) {
    EditorialProfileRandom = [value](std::uint32_t bound) { return value % bound; };
  }

  QString ProfileFile(const QString& name) const { return EditorialProfileDirOverride + u'/' + name; }

  // The file's lines without their LF; the file must end with one.
  static QList<QByteArray> Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray all = f.readAll();
    EXPECT_TRUE(all.endsWith('\n')) << path.toStdString();
    all.chop(1);
    return all.isEmpty() ? QList<QByteArray>{} : all.split('\n');
  }

  static QJsonObject Parse(const QByteArray& line) {
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
  }

  TestEnv env;

 private:
  TEditorialLayoutSwitches FSavedSwitches;
};

// The keys of the line's outermost object, in written order.
inline QStringList TopLevelKeys(const QByteArray& line) {
  QStringList keys;
  int depth = 0;
  bool inString = false;
  QByteArray current;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (inString) {
      if (ch == '\\') {
        current += line.mid(i, 2);
        ++i;
      } else if (ch == '"') {
        inString = false;
        if (depth == 1 && i + 1 < line.size() && line[i + 1] == ':') keys << QString::fromUtf8(current);
      } else {
        current += ch;
      }
    } else if (ch == '"') {
      inString = true;
      current.clear();
    } else if (ch == '{' || ch == '[') {
      ++depth;
    } else if (ch == '}' || ch == ']') {
      --depth;
    }
  }
  return keys;
}

// Replaces the slots with one per rectangle.
inline void FillSlots(TPhotoSlotList& list, const TRectNArr& rects) {
  list.clear();
  for (const TRectN& r : rects) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.X;
    slot->Y = r.Y;
    slot->Width = r.W;
    slot->Height = r.H;
    list.push_back(std::move(slot));
  }
}
