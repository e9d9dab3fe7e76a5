#pragma once
// Helpers shared by the project-file tests.

#include <gtest/gtest.h>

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
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.W, b.W);
  EXPECT_EQ(a.H, b.H);
  EXPECT_EQ(a.RotationDeg, b.RotationDeg);
  EXPECT_EQ(a.FlipH, b.FlipH);
  EXPECT_EQ(a.FlipV, b.FlipV);
  EXPECT_EQ(a.ZOrder, b.ZOrder);
  EXPECT_EQ(a.Visible, b.Visible);
  EXPECT_EQ(a.Opacity, b.Opacity);
  EXPECT_EQ(a.BlendMode, b.BlendMode);
  EXPECT_EQ(a.DisplayName, b.DisplayName);
  EXPECT_EQ(a.Color0, b.Color0);
  EXPECT_EQ(a.Color1, b.Color1);
  EXPECT_EQ(a.Alpha0, b.Alpha0);
  EXPECT_EQ(a.Alpha1, b.Alpha1);
  EXPECT_EQ(a.GradientAngleDeg, b.GradientAngleDeg);
  EXPECT_EQ(a.FilePath, b.FilePath);
  EXPECT_EQ(a.Text, b.Text);
  EXPECT_EQ(a.FontName, b.FontName);
  EXPECT_EQ(a.FontSizePt, b.FontSizePt);
  EXPECT_EQ(a.FontColor, b.FontColor);
  EXPECT_EQ(a.Bold, b.Bold);
  EXPECT_EQ(a.Italic, b.Italic);
  EXPECT_EQ(a.TextAlign, b.TextAlign);
  EXPECT_EQ(a.ShadowEnabled, b.ShadowEnabled);
  EXPECT_EQ(a.ShadowColor, b.ShadowColor);
  EXPECT_EQ(a.ShadowOpacity, b.ShadowOpacity);
  EXPECT_EQ(a.ShadowAngleDeg, b.ShadowAngleDeg);
  EXPECT_EQ(a.ShadowDistancePx, b.ShadowDistancePx);
  EXPECT_EQ(a.ShadowSizePx, b.ShadowSizePx);
  EXPECT_EQ(a.ShadowBlurPx, b.ShadowBlurPx);
  EXPECT_EQ(a.GlowEnabled, b.GlowEnabled);
  EXPECT_EQ(a.GlowColor, b.GlowColor);
  EXPECT_EQ(a.GlowOpacity, b.GlowOpacity);
  EXPECT_EQ(a.GlowSizePx, b.GlowSizePx);
  EXPECT_EQ(a.GlowBlurPx, b.GlowBlurPx);
  EXPECT_EQ(a.MaskPng, b.MaskPng);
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
  o.MaskPng = QStringLiteral("iVBORw0KGgoAAAANSUhEUg==");
  return o;
}
