#pragma once
// Helpers shared by the project-file tests.

#include <gtest/gtest.h>

#include "FieldDiff.h"
#include "model/UAlbumProject.h"
#include "platform/LocaleFormat.h"
#include "support/TestFiles.h"

// Sets the user's decimal separator for the scope of a test.
struct SeparatorScope {
  explicit SeparatorScope(QChar c) { SetDecimalSeparator(c); }
  ~SeparatorScope() { SetDecimalSeparator(QChar()); }
};

// "\n" line ends to the file's CRLF.
inline QByteArray Crlf(const char* text) { return QByteArray(text).replace("\n", "\r\n"); }

// Every one of the 39 fields of a spread object.
inline void ExpectSameObject(const TSpreadObject& a, const TSpreadObject& b) {
  EXPECT_EQ(DiffSpreadObject(a, b).Names().join(u',').toStdString(), "");
}

// Shadow and glow both on, no value at its default.
inline void SetBusyEffects(TObjectEffects& o) {
  o.ShadowEnabled = true;
  o.ShadowColor = 0x0000FF;
  o.ShadowOpacity = 99;
  o.ShadowAngleDeg = -45;
  o.ShadowDistancePx = 3.25;
  o.ShadowSizePx = 1.5;
  o.ShadowBlurPx = 6.125;
  o.GlowEnabled = true;
  o.GlowColor = 0x00FFFF;
  o.GlowOpacity = 33;
  o.GlowSizePx = 2.5;
  o.GlowBlurPx = 9.75;
}

// An object with no field at its default.
inline TSpreadObject BusyObject() {
  TSpreadObject o;
  o.Kind = sokText;
  o.X = 0.1 + 0.2;
  o.Y = 1.0 / 3;
  o.W = 1e-300;
  o.H = 0.75;
  o.RotationDeg = -12.345678901234567;
  o.FlipH = o.FlipV = true;
  o.ZOrder = 2.5;
  o.Visible = false;
  o.Opacity = 17;
  o.BlendMode = 3;
  o.DisplayName = QString::fromUtf8("Título à direita");
  o.Color0 = 0x123456;
  o.Color1 = 0x0000FF;
  o.Alpha0 = 7;
  o.Alpha1 = 200;
  o.GradientAngleDeg = 45.5;
  o.FilePath = QString::fromUtf8("/fotos/ação|x=1.png");
  o.Text = QString::fromUtf8("Linha 1 | a=b\nLinha 2 \\n ç");
  o.FontName = QString::fromUtf8("Gill Sans Itálico");
  o.FontSizePt = 13.75;
  o.FontColor = 0x00FF00;
  o.Bold = o.Italic = true;
  o.TextAlign = 2;
  SetBusyEffects(o);
  o.MaskPng = QStringLiteral("iVBORw0KGgoAAAANSUhEUg==");
  return o;
}
