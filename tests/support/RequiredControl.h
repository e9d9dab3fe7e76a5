#pragma once
// A panel's control by its object name that the test needs: a missing control
// fails the test with its name rather than handing a null on.
#include <stdexcept>
#include <string>

#include "support/PanelControls.h"

template <class T>
T* RequiredControl(const QObject* APanel, const char* AName) {
  if (T* control = PanelControl<T>(APanel, AName)) return control;
  throw std::logic_error(std::string("the panel has no control ") + AName);
}
