#pragma once
// Themed number fields: a right-aligned native line edit in a rounded frame
// with an up/down arrow column. The value changes by typing and committing
// (Enter or leaving the field), Up/Down, the arrows and the wheel, and always
// stays within MinValue..MaxValue. Unreadable text puts the current value back.
// Up/Down, the arrows and the wheel step from the text as typed; the wheel
// steps a field only while it has the focus, and over a field without the
// focus it scrolls what holds the field.

#include <QWidget>

#include "platform/FixedText.h"
#include "ui/UVYXControlsBase.h"

class QLineEdit;

// Reads a decimal number written with ASep as its decimal mark (sign, digits,
// fraction, exponent; the whole text). False for anything else, including
// non-finite values.
bool VYXReadDecimal(const QString& AText, QChar ASep, double& AValue);

// What the two fields share: the frame, the inner edit, the arrow column, keys,
// wheel and painting. The value itself lives in the subclasses.
class TVYXSpinFrame : public QWidget {
  Q_OBJECT
 public:
  QLineEdit* InnerEdit() const { return FEdit; }
  bool Focused() const { return FFocused; }
  // Width of the arrow column.
  int ArrowW() const { return VYXScale(this, 16); }

  TNotifyEvent OnChange;

 protected:
  explicit TVYXSpinFrame(QWidget* AParent);
  // Reads the inner text back into the value.
  virtual void CommitText() = 0;
  // One step up (+1) or down (-1) of the wheel, the keys or the arrows, from
  // the text as typed: a readable text counts as it would once committed
  // (brought within the bounds); an unreadable one steps from the current value.
  virtual void StepFromText(int ADir) = 0;
  void Changed() {
    if (OnChange) OnChange(*this);
  }

  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;

  QLineEdit* FEdit;

 private:
  void ApplyInnerStyle();
  void LayoutInner();

  bool FFocused = false;
  bool FUpHot = false;
  bool FDownHot = false;
  TVYXWheelSteps FWheel;
};

class TVYXSpinEdit : public TVYXSpinFrame {
  Q_OBJECT
 public:
  explicit TVYXSpinEdit(QWidget* AParent = nullptr);

  int MinValue() const { return FMin; }
  void SetMin(int V);
  int MaxValue() const { return FMax; }
  void SetMax(int V);
  int Increment() const { return FIncrement; }
  void SetIncrement(int V) { FIncrement = V; }
  int Value() const { return FValue; }
  void SetValue(int V);
  void Step(int ADelta) { SetValue(FValue + ADelta); }

 protected:
  void CommitText() override;
  void StepFromText(int ADir) override;

 private:
  // The trimmed inner text as a whole number; false when it is not one.
  bool ReadText(int& AValue) const;

  int FMin = 0, FMax = 100, FIncrement = 1, FValue = 0;
};

class TVYXFloatSpinEdit : public TVYXSpinFrame {
  Q_OBJECT
 public:
  explicit TVYXFloatSpinEdit(QWidget* AParent = nullptr);

  double MinValue() const { return FMin; }
  void SetMin(double V);
  double MaxValue() const { return FMax; }
  void SetMax(double V);
  double Increment() const { return FIncrement; }
  void SetIncrement(double V) { FIncrement = V; }
  double Value() const { return FValue; }
  void SetValue(double V);
  int DecimalPlaces() const { return FDecimals; }
  void SetDecimals(int V);
  void Step(int ADir) { SetValue(FValue + ADir * FIncrement); }
  // The value as shown: DecimalPlaces decimals, the user's decimal separator.
  QString Fmt(double V) const;

 protected:
  void CommitText() override;
  void StepFromText(int ADir) override;

 private:
  // The trimmed inner text as a number, with a comma or a full stop as its
  // decimal mark; false when it does not read.
  bool ReadText(double& AValue) const;

  double FMin = 0.0, FMax = 100.0, FIncrement = 1.0, FValue = 0.0;
  int FDecimals = 1;
};
