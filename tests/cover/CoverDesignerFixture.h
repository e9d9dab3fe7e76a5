#pragma once
// A cover designer window over a test project whose board is 40 x 20 cm, with
// the look-ups the window tests share.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "cover/CoverTestObjects.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"

class CoverDesignerTest : public ::testing::Test {
 protected:
  CoverDesignerTest() {
    FProject.Cover().Template().BoardWidthCm = 40;
    FProject.Cover().Template().BoardHeightCm = 20;
  }

  TCoverObject& Add(TCoverObjectKind AKind, double x, double y, double w, double h) {
    return AddCoverObject(FProject.Cover(), AKind, x, y, w, h);
  }
  // Opens the designer on the project's cover, shown when asked (the stage
  // then has its size and the window sees keys first).
  void Open(bool AShow = false) {
    FForm = std::make_unique<TCoverEditorForm>(nullptr, &FProject);
    FForm->resize(1120, 760);
    if (!AShow) return;
    FForm->show();
    QApplication::processEvents();
  }

  template <class T>
  static T* Ctl(QWidget& AWindow, const char* AName) {
    T* c = AWindow.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(c, nullptr) << AName;
    return c;
  }
  template <class T>
  T* Ctl(const char* AName) {
    return Ctl<T>(*FForm, AName);
  }
  TCoverEditorForm& F() { return *FForm; }
  TCoverObject& Obj(int i) { return *F().Working().Objects()[std::size_t(i)]; }
  int Steps() const { return FForm->History().Count(); }

  TestEnv FEnv;
  TAlbumProject FProject;
  std::unique_ptr<TCoverEditorForm> FForm;
};
