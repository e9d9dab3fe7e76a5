#pragma once
// Finds a panel's control by its object name, for tests that drive controls as a user would.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

template <class T>
T* PanelControl(const QObject* APanel, const char* AName) {
  return APanel ? APanel->findChild<T*>(QString::fromLatin1(AName)) : nullptr;
}

// A control the test needs: a missing control fails the test with its name
// rather than handing a null on.
template <class T>
T* RequiredControl(const QObject* APanel, const char* AName) {
  if (T* control = PanelControl<T>(APanel, AName)) return control;
  throw std::logic_error(std::string("the panel has no control ") + AName);
}
