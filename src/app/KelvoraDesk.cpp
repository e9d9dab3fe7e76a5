#include "app/KelvoraDesk.h"

#include <QApplication>
#include <QTimer>
#include <fenv.h>

#include "app/UMain.h"

int RunKelvora(const std::function<void(TFrmMain&)>& onShown) {
  // Floating-point exceptions stay masked: invalid operations give NaN/Inf
  // instead of trapping.
  fedisableexcept(FE_ALL_EXCEPT);
  TFrmMain window;
  window.showMaximized();
  if (onShown) QTimer::singleShot(0, &window, [&window, onShown] { onShown(window); });
  return QApplication::exec();
}
