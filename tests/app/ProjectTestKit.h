#pragma once
// Helpers shared by the main window's tests.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <memory>

#include "ModalDriver.h"
#include "app/UMain.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

// A named control of the window.
inline QWidget* Child(const TFrmMain& w, const char* name) {
  return w.findChild<QWidget*>(QString::fromLatin1(name));
}

// Writes a small project file and returns its path.
inline QString WriteProjectFile(const QString& path, const QString& name, int spreads = 3,
                                const QString& colorSpace = QStringLiteral("sRGB")) {
  TAlbumProject p;
  p.SetName(name);
  p.SetSpreadCount(spreads);
  p.SetColorSpace(colorSpace);
  if (colorSpace != QStringLiteral("sRGB")) p.SetColorProfile(QStringLiteral("Adobe RGB (1998)"));
  p.SaveToFile(path);
  return path;
}

// A project with a name and no file, as the new-project dialog makes it.
inline std::unique_ptr<TAlbumProject> NewProject(const QString& name, int spreads = 3) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(name);
  p->SetSpreadCount(spreads);
  return p;
}

// A flat JPEG photo of w x h saved in the test folder; its path.
inline QString SavePhoto(const TestEnv& env, const QString& name, int w = 60, int h = 40) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(40, 120, 200));
  const QString path = env.Path(name);
  EXPECT_TRUE(img.save(path, "JPEG", 90));
  return path;
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the new-project dialog (or, with "Aplicar", the properties) with a name.
inline void AnswerNewProject(ModalDriver& modals, const QString& name,
                             const QString& button = QStringLiteral("Criar")) {
  modals.Then([name](QWidget& dialog) {
    auto* edit = dialog.findChild<TVYXEdit*>(QStringLiteral("FNameEdit"));
    ASSERT_NE(edit, nullptr) << DescribeWindow(dialog).toStdString();
    edit->SetText(name);
  });
  modals.Click(button);
}

// Layouts of 1 to 4 equal columns, in place of the shipped set.
inline void LoadColumnTemplates(TFrmMain& w) {
  w.Session().Templates().Items.clear();
  for (int n = 1; n <= 4; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("colunas %1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.05 + c * 0.9 / n, 0.05, 0.9 / n * 0.95, 0.9);
    w.Session().Templates().Items.push_back(std::move(tpl));
  }
}
