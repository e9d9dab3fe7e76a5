#pragma once
// "Editar foto": the modal dialog that adjusts the tone and colour of one
// photo. It shows the photo before and after the adjustment (or beside a
// reference photo), the histogram of the result, eleven sliders and black and
// white. It never writes to the project: "Concluir" hands a new adjustment to
// the caller, "Cancelar" hands back nothing.

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <array>
#include <memory>

#include "model/UAlbumProject.h"
#include "photos/UHistogram.h"

class QLabel;
class QScrollArea;
class QTimer;
class TVYXButton;
class TVYXCheckBox;
class TVYXComboBox;
class TVYXPaintBox;
class TVYXScrollBar;
class TVYXSlider;

class TPhotoEditorForm : public QDialog {
  Q_OBJECT
 public:
  // Edits photo APhotoIndex of the project; ASpreadIndex (or -1) offers the
  // photos of that spread as references. True and a new adjustment when the
  // user confirms; false and null otherwise (a photo that cannot be opened
  // shows the error and opens no dialog).
  static bool Edit(QWidget* AOwner, TAlbumProject& AProject, int APhotoIndex, int ASpreadIndex,
                   std::unique_ptr<TPhotoAdjustment>& AEdited);
  // The same for a photo given by path, with no photo or spread index.
  static bool EditPath(QWidget* AOwner, TAlbumProject& AProject, const QString& APath,
                       std::unique_ptr<TPhotoAdjustment>& AEdited);

  explicit TPhotoEditorForm(QWidget* AOwner = nullptr);
  ~TPhotoEditorForm() override;

  // Reads the photo's path from the project's list and continues as by path.
  bool Setup(TAlbumProject& AProject, int APhotoIndex, int ASpreadIndex);
  // Decodes the photo and builds the window; false (after the error box) when
  // the photo cannot be decoded.
  bool Setup(TAlbumProject& AProject, const QString& APath);

  // The eleven sliders in tag order (tag 1 = index 0, Exposure).
  static constexpr int SliderCount = 11;
  TVYXSlider* Slider(int ATag) const { return FSliders[ATag - 1].Slider; }
  QLabel* SliderLabel(int ATag) const { return FSliders[ATag - 1].Label; }
  TVYXSlider* ActiveSlider() const { return FActiveSlider; }
  // Makes the slider with this tag the one the plus and minus keys move (as a
  // click on its caption does); nothing for a disabled slider.
  void ActivateSlider(int ATag);

  const TPhotoAdjustment& WorkingAdjustment() const { return FWorkingAdj; }
  const QImage& BaseImage() const { return FBaseSRGB; }
  const QImage& AfterImage() const { return FAfter; }
  const QImage& ReferenceImage() const { return FRefBmp; }
  const QString& ReferencePath() const { return FRefPath; }
  const QStringList& ReferencePaths() const { return FRefPaths; }
  const THistogram& Histogram() const { return FHist; }
  // The picture the left box shows: the reference when set, else the proxy.
  const QImage& LeftPicture() const { return FRefPath.isEmpty() ? FBaseSRGB : FRefBmp; }
  int RecomputeCount() const { return FRecomputeCount; }

  TVYXCheckBox* BlackAndWhiteCheck() const { return FBwChk; }
  TVYXCheckBox* HideBeforeCheck() const { return FHideBeforeChk; }
  TVYXComboBox* ReferenceCombo() const { return FRefCombo; }
  TVYXButton* ResetButton() const { return FResetBtn; }
  TVYXButton* OkButton() const { return FOkBtn; }
  TVYXButton* CancelButton() const { return FCancelBtn; }
  TVYXScrollBar* ControlScrollBar() const { return FVScroll; }
  QScrollArea* ControlScroll() const { return FCtrlScroll; }
  QTimer* DebounceTimer() const { return FDebounce; }
  TVYXPaintBox* LeftBox() const { return FLeftBox; }
  TVYXPaintBox* RightBox() const { return FRightBox; }
  QLabel* LeftCaption() const { return FLeftCap; }
  QLabel* RightCaption() const { return FRightCap; }

  // Copies the adjustment into a new object (the dialog's answer on OK).
  std::unique_ptr<TPhotoAdjustment> TakeResult() const;

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  struct TSliderRow {
    TVYXSlider* Slider = nullptr;
    QLabel* Label = nullptr;
  };

  void BuildWindow();
  int AddHeader(QWidget* AParent, const QString& ACaption, int AY);
  int AddSliderRow(QWidget* AParent, int ATag, int AY);
  void LayoutAnchored();
  void RefreshCaptions();
  void ControlsChanged();
  void ResetClick();
  void Recompute();
  void RelayoutBoxes();
  void PaintPicture(QPainter& ACanvas, const QWidget& ABox, const QImage& APicture) const;
  void FillReferenceCombo();
  void ReferenceChanged();
  void ClearReference(bool ASelectFirst);
  bool LoadReference(const QString& APath);
  bool ChooseReferenceFile(QString& APath);
  void SyncScrollFromBox();
  void ScrollBarMoved();
  bool HandleStepKey(int AKey);

  TAlbumProject* FProject = nullptr;
  int FPhotoIndex = -1;
  int FSpreadIndex = -1;
  QString FPath;
  QImage FBaseSRGB;
  QImage FAfter;
  TPhotoAdjustment FWorkingAdj;
  THistogram FHist;
  QMap<QString, QImage> FRefCache;
  QStringList FRefPaths;
  QString FRefPath;
  QImage FRefBmp;
  bool FShowBefore = true;
  QTimer* FDebounce = nullptr;
  bool FScrollSync = false;
  bool FRefBusy = false;
  bool FLoading = false;
  int FRecomputeCount = 0;

  TVYXSlider* FActiveSlider = nullptr;
  QLabel* FActiveLbl = nullptr;
  TVYXPaintBox* FLeftBox = nullptr;
  TVYXPaintBox* FRightBox = nullptr;
  TVYXPaintBox* FHistBox = nullptr;
  QLabel* FLeftCap = nullptr;
  QLabel* FRightCap = nullptr;
  QWidget* FPnl = nullptr;
  QScrollArea* FCtrlScroll = nullptr;
  TVYXScrollBar* FVScroll = nullptr;
  std::array<TSliderRow, SliderCount> FSliders{};
  TVYXCheckBox* FBwChk = nullptr;
  TVYXCheckBox* FHideBeforeChk = nullptr;
  TVYXComboBox* FRefCombo = nullptr;
  TVYXButton* FResetBtn = nullptr;
  TVYXButton* FOkBtn = nullptr;
  TVYXButton* FCancelBtn = nullptr;
};
