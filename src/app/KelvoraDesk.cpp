#include "app/KelvoraDesk.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <fenv.h>
#include <memory>

#include "app/UMain.h"
#include "app/UVYXTelemetry.h"
#include "app/UVYXUpdateCheck.h"
#include "app/UVYXUpdateCheckForm.h"
#include "platform/FontSubstitutes.h"
#include "platform/ServiceThreads.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXWindowLook.h"

bool InstallQtTranslations(QTranslator& translator, const QString& folder) {
  const QString name = QStringLiteral("qtbase_pt_BR");
  if (translator.load(name, folder) && QApplication::installTranslator(&translator)) return true;
  qWarning("Qt's Portuguese texts (%s.qm) not found in %s: Qt's own dialogs stay in English "
           "(Debian package qt6-translations-l10n)",
           qPrintable(name), qPrintable(QDir::toNativeSeparators(folder)));
  return false;
}

namespace {

// No service thread outlives the run, however it ends: their exchanges are
// aborted and they are waited for a short while.
struct TServiceThreadsStop {
  ~TServiceThreadsStop() { StopServiceThreads(2000); }
};

}  // namespace

int RunKelvora(const std::function<void(TFrmMain&)>& onShown) {
  // Floating-point exceptions stay masked: invalid operations give NaN/Inf
  // instead of trapping.
  fedisableexcept(FE_ALL_EXCEPT);
  InstallFontSubstitutes();
  VYXInstallAppPalette();
  QApplication::setWindowIcon(VYXAppIcon());
  // The window is made and destroyed inside the guard: an error of start-up
  // is shown in a box and ends the program with a failure code.
  try {
    TServiceThreadsStop stopServices;
    auto window = std::make_unique<TFrmMain>();
    window->showMaximized();
    TFrmMain* shown = window.get();
    TelemetryInit();
    TelemetryTrackRun();
    TelemetrySendIfDue();
    UpdateCheckIfDue(shown, [shown](const TUpdateOffer& offer) { ShowUpdateOffer(shown, offer); });
    if (onShown) QTimer::singleShot(0, shown, [shown, onShown] { onShown(*shown); });
    return QApplication::exec();
  } catch (const std::exception& e) {
    VYXError(QString::fromUtf8(e.what()), QStringLiteral("Erro"));
  } catch (...) {
    VYXError(QStringLiteral("Erro inesperado ao iniciar o programa."), QStringLiteral("Erro"));
  }
  return 1;
}
