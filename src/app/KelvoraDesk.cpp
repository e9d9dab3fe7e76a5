#include "app/KelvoraDesk.h"

#include <QApplication>
#include <QTimer>
#include <exception>
#include <fenv.h>
#include <memory>

#include "app/UMain.h"
#include "platform/FontSubstitutes.h"
#include "ui/UVYXDialogs.h"

int RunKelvora(const std::function<void(TFrmMain&)>& onShown) {
  // Floating-point exceptions stay masked: invalid operations give NaN/Inf
  // instead of trapping.
  fedisableexcept(FE_ALL_EXCEPT);
  InstallFontSubstitutes();
  // The window is made and destroyed inside the guard: an error of start-up
  // is shown in a box and ends the program with a failure code.
  try {
    auto window = std::make_unique<TFrmMain>();
    window->showMaximized();
    if (onShown) {
      TFrmMain* shown = window.get();
      QTimer::singleShot(0, shown, [shown, onShown] { onShown(*shown); });
    }
    return QApplication::exec();
  } catch (const std::exception& e) {
    VYXError(QString::fromUtf8(e.what()), QStringLiteral("Erro"));
  } catch (...) {
    VYXError(QStringLiteral("Erro inesperado ao iniciar o programa."), QStringLiteral("Erro"));
  }
  return 1;
}
