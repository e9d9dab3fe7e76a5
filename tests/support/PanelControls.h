#pragma once
// Finds a panel's control by its object name, for tests that drive controls as a user would.
#include <QObject>
#include <QString>
template <class T>
T* PanelControl(const QObject* APanel, const char* AName) {
  return APanel ? APanel->findChild<T*>(QString::fromLatin1(AName)) : nullptr;
}
