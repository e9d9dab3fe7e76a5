// The side panel's fill from the working copy: background and framing
// controls, the template's information lines and the object section with
// its text and gradient groups. Stored values out of range are clamped for
// display only.
#include <QLabel>
#include <algorithm>

#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "platform/FlagScope.h"
#include "platform/InstalledFonts.h"
#include "platform/LocaleFormat.h"
#include "platform/Rounding.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXWindowLook.h"

namespace {

// The value clamped to ALo..AHi, then to the nearest integer.
int NearestIn(double AValue, double ALo, double AHi) { return RoundToInt(std::clamp(AValue, ALo, AHi)); }

// "0.#": at most one decimal, none when it is zero.
QString FormatUpToOneDecimal(double AValue) {
  const QChar sep = DecimalSeparator();
  QString s = VYXFormatFixed(AValue, 1, sep);
  // The value is formatted with one decimal in the locale's separator, then a trailing separator
  // and zero is dropped. For example, 12.0 shows as 12, while 12.5 stays 12.5.
  if (s.endsWith(QString(sep) + u'0')) s.chop(2);
  return s;
}

}  // namespace

void TCoverEditorForm::SyncControls() {
  {
    // The whole fill runs under FSyncing, so the change handlers of each control ignore the values
    // being set here.
    TFlagScope syncing(FSyncing);
    const TCoverBackground& bg = FWorking->Background();
    VYXSetBackground(*FColorSample, bg.BaseColor);
    const bool hasImg = !bg.ImagePath.isEmpty();
    FBtnRemImg->setEnabled(hasImg);
    bool canFrame = hasImg;
    // The framing values default to the background's. A framing object replaces them and enables
    // the framing controls even without a background picture.
    double zoom = bg.ImageZoom, offX = bg.ImageOffsetX, offY = bg.ImageOffsetY;
    if (const TCoverObject* fo = FramingObj()) {
      canFrame = true;
      FLblFraming->setText(QStringLiteral("Zoom (foto: ") + PathFileName(fo->FilePath) + u')');
      zoom = fo->Zoom;
      offX = fo->OffsetX;
      offY = fo->OffsetY;
    } else {
      FLblFraming->setText(QStringLiteral("Zoom (imagem de fundo)"));
    }
    // Model values are clamped to each slider's range and scaled by 100. A zoom of 5.0 shows 400,
    // and an offset of -0.334 shows -33; the model itself is left unchanged.
    FImgZoom->SetPosition(NearestIn(100 * std::clamp(zoom, 1.0, 4.0), 100, 400));
    FImgH->SetPosition(NearestIn(100 * std::clamp(offX, -1.0, 1.0), -100, 100));
    FImgV->SetPosition(NearestIn(100 * std::clamp(offY, -1.0, 1.0), -100, 100));
    for (QWidget* c : {static_cast<QWidget*>(FImgZoom), static_cast<QWidget*>(FImgH), static_cast<QWidget*>(FImgV),
                       static_cast<QWidget*>(FBtnResetImg)})
      c->setEnabled(canFrame);
    FLblImgName->setText(hasImg ? PathFileName(bg.ImagePath) : QStringLiteral("(nenhuma)"));
    // The zoom bar shows the view zoom as a percent clamped to 10..400.
    FZoomBar->SetPosition(RoundToInt(100 * std::clamp(FZoom, 0.1, 4.0)));
  }
  // UpdateInfo sets labels only, so it runs outside the sync scope.
  UpdateInfo();
}

void TCoverEditorForm::UpdateInfo() {
  const TCoverTemplate& t = FWorking->Template();
  const QChar sep = DecimalSeparator();
  FLblSource->setText(QStringLiteral("Gabarito: ") +
                      (t.SourceName.isEmpty() ? QStringLiteral("(nenhum)") : t.SourceName));
  // Board sizes are shown with two decimals in the locale's separator.
  FLblSize->setText(QStringLiteral("Tamanho: ") + VYXFormatFixed(t.BoardWidthCm, 2, sep) + QStringLiteral(" × ") +
                    VYXFormatFixed(t.BoardHeightCm, 2, sep) + QStringLiteral(" cm"));
  // A picture without a density (its board size was typed in) has none to show.
  if (t.ReferenceDpiX > 0 && t.ReferenceDpiY > 0)
    FLblDpi->setText(QStringLiteral("DPI: ") + VYXFormatFixed(t.ReferenceDpiX, 0, sep) + QStringLiteral(" × ") +
                     VYXFormatFixed(t.ReferenceDpiY, 0, sep) + QStringLiteral(" DPI"));
  else
    FLblDpi->setText(QStringLiteral("DPI: não informado"));
  FLblGuides->setText(QStringLiteral("Guias: ") + QString::number(t.Guides().size()));
}

void TCoverEditorForm::UpdateObjPanel() {
  // A missing or out-of-range selection gives null, which disables the object buttons and shows
  // the neutral values below.
  TCoverObject* o = CoverObjectAt(*FWorking, FSel);
  const bool has = o != nullptr;
  const bool isText = has && o->Kind == cokText;
  const bool isGrad = has && o->Kind == cokGradient;
  for (QWidget* c : {static_cast<QWidget*>(FBtnDup), static_cast<QWidget*>(FBtnDel),
                     static_cast<QWidget*>(FBtnFront), static_cast<QWidget*>(FBtnBack),
                     static_cast<QWidget*>(FBtnFwd), static_cast<QWidget*>(FBtnBwd),
                     static_cast<QWidget*>(FOpaBar), static_cast<QWidget*>(FBtnRot0)})
    c->setEnabled(has);
  // The text and gradient groups each show only for their own object kind.
  FTxtGrp->setVisible(isText);
  FGradGrp->setVisible(isGrad);
  {
    TFlagScope syncing(FSyncing);
    if (has) {
      FLblObj->setText(CoverObjectCaption(*o));
      // One percent value feeds both the bar and the label, so the two always agree.
      const int opacity = OpacityBytePercent(o->Opacity);
      FOpaBar->SetPosition(opacity);
      FLblOpa->setText(QStringLiteral("Opacidade: %1%").arg(opacity));
      FBtnRot0->SetCaption(QStringLiteral("Rotação: ") + FormatUpToOneDecimal(o->RotationDeg) +
                           QStringLiteral("°  (redefinir)"));
    } else {
      FLblObj->setText(QStringLiteral("(nenhum objeto selecionado)"));
      FOpaBar->SetPosition(100);
      FLblOpa->setText(QStringLiteral("Opacidade: 100%"));
      FBtnRot0->SetCaption(QStringLiteral("Rotação: 0°  (redefinir)"));
    }
    if (isGrad) {
      VYXSetBackground(*FGradC0Sample, o->GradColor0);
      VYXSetBackground(*FGradC1Sample, o->GradColor1);
      FGradA0->SetValue(OpacityBytePercent(o->GradAlpha0));
      FGradA1->SetValue(OpacityBytePercent(o->GradAlpha1));
      // The angle is shown clamped to -360..360; the stored angle is not changed.
      FGradAngle->SetValue(std::clamp(o->GradAngleDeg, -360.0, 360.0));
    }
    if (isText) {
      FTxtContent->SetText(o->Text);
      FTxtFont->SetFontName(o->FontName);
      FTxtFont->SetSampleText(o->Text);
      FLblFontMissing->setText(FontInstalled(o->FontName)
                                   ? QString()
                                   : QStringLiteral("fonte \"") + o->FontName +
                                         QStringLiteral("\" não instalada — exibindo com substituta"));
      // The font size is shown as an integer in 4..800. For example, 11.6 pt shows as 12.
      FTxtSize->SetValue(NearestIn(o->FontSizePt, 4, 800));
      VYXSetBackground(*FTxtColorSample, o->FontColor);
      FTxtBold->SetChecked(o->Bold);
      FTxtItalic->SetChecked(o->Italic);
      // The stored alignment index is passed to the combo unchecked, and TextPropChange accepts
      // back only 0..ctaRight.
      FTxtAlign->SetItemIndex(int(o->Alignment));
      FTxtStrokeChk->SetChecked(o->TextStrokeEnabled);
      VYXSetBackground(*FTxtStrokeSample, o->TextStrokeColor);
      FTxtStrokeW->SetValue(std::clamp(o->TextStrokeWidthPt, 0.0, 12.0));
      FTxtStrokeColorBtn->setEnabled(o->TextStrokeEnabled);
      FTxtStrokeW->setEnabled(o->TextStrokeEnabled);
    }
  }
  // The effects panel receives the same object, null included. With no selection the mask editor
  // is left, since the mask brush acts on the selected object.
  UpdateFxPanel(o);
  if (!has && FMask.Editing()) ExitMaskEdit();
  // The panel is refitted last, after the groups have changed visibility.
  FitPanelContent();
}
