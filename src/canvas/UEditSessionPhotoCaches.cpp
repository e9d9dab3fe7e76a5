// The session's photo look-ups: image sizes in the project's orientation
// mode, photo usage, the template matching a spread, the photo proxies, the
// organizer's thumbnails and the page thumbnails.
#include <QFileInfo>

#include "canvas/UEditSession.h"
#include "canvas/UOrganizerThumb.h"
#include "canvas/UTemplateApply.h"
#include "canvas/UWorkPhotoFiles.h"
#include "model/UImageHeader.h"

// Delegates to the free function of the same name. The effective variant below passes the project
// pointer as well, which is null when no project is open.
bool TEditSession::ReadImageDimensions(const QString& AFileName, int& W, int& H) {
  return ::ReadImageDimensions(AFileName, W, H);
}

bool TEditSession::ReadImageEffectiveDimensions(const QString& AFileName, int& W, int& H) const {
  return ::ReadImageEffectiveDimensions(FProject.get(), AFileName, W, H);
}

void TEditSession::ApplyProjectOrientationToPhotoBitmap(int APhotoIndex, QImage& ABitmap) const {
  ::ApplyProjectOrientationToPhotoBitmap(FProject.get(), APhotoIndex, ABitmap);
}

// With no project, the score index is emptied and nothing else changes. Otherwise the identity
// cache survives only while the photo list equals the one recorded at the previous rebuild. The
// index is then built with a key function that reads that cache.
void TEditSession::RebuildPhotoScoreIndex() {
  if (!FProject) {
    FPhotoScoreIndex.Clear();
    return;
  }
  // A changed list (a photo added, removed, relinked or reordered) is a moment
  // the files may have changed too. Equal lists sharing their data compare at once.
  if (FProject->PhotoFiles() != FIdentitiesListed) FPhotoIdentities.Clear();
  // The list is recorded here so that the next rebuild can tell whether the photos changed in
  // between.
  FIdentitiesListed = FProject->PhotoFiles();
  FPhotoScoreIndex.Build(*FProject, CachedPhotoPathKey(FPhotoIdentities));
}

// Without a project this is 0, whatever the index still holds.
int TEditSession::PhotoUsageCount(const QString& AFileName) const {
  return FProject ? FPhotoScoreIndex.UsageOf(AFileName) : 0;
}

int TEditSession::PhotoScoreOf(const QString& AFileName) const { return FPhotoScoreIndex.ScoreOf(AFileName); }

bool TEditSession::PhotoIsUsed(int APhotoIndex) const { return FProject && ::PhotoIsUsed(*FProject, APhotoIndex); }

int TEditSession::TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots) const {
  return ::TemplateIndexForSlots(ASlots, FTemplates);
}

// Gives -1 when there is no current spread. Otherwise it gives the template match for that
// spread's frames, taken from the session's templates.
int TEditSession::CurrentSpreadTemplateMatch() const {
  if (!FEdit.HasCurrentSpread(FProject.get())) return -1;
  return TemplateIndexForSlots(&FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots());
}

QString TEditSession::WorkPhotoFile(int AIndex) const { return ::WorkPhotoFile(FProject.get(), AIndex); }

QString TEditSession::CachedPhotoFile(int AIndex) const { return ::CachedPhotoFile(FProject.get(), AIndex); }

void TEditSession::EnsureAdjustedProxy(int AIndex) { FProxies.EnsureAdjustedProxy(FProject.get(), AIndex); }

const QImage* TEditSession::AdjustedOrRawProxy(int AIndex) const {
  return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex);
}

// PrepareSpreadProxies calls back once for each proxy it wants, passing the project generation it
// was given. The result is true only if at least one request reached the worker. Without a worker,
// nothing is enqueued and false is returned.
bool TEditSession::QueueSpreadProxies(int ASpread) {
  bool queued = false;
  FProxies.PrepareSpreadProxies(FProject.get(), ASpread, FEdit.ProjectGeneration,
                                [this, &queued](int AIndex, int AGeneration, const QString& AFile) {
                                  if (!FProxyWorker) return;
                                  FProxyWorker->Enqueue(AIndex, AGeneration, AFile, pjkCanvasProxy);
                                  queued = true;
                                });
  return queued;
}

// Gives a thumbnail only after AcceptOrganizerThumbnail stored it; until then, and for a negative
// index or no project, it gives null.
const QImage* TEditSession::OrganizerThumbnail(int AIndex) const {
  if (!FProject || AIndex < 0) return nullptr;
  const auto it = FPhotoBitmaps.find(AIndex);
  return it == FPhotoBitmaps.end() ? nullptr : &it->second;
}

// Does nothing without a project or worker, for an index outside the photo list, or once a
// thumbnail for that index is stored.
void TEditSession::RequestOrganizerThumbnail(int AIndex) {
  if (!FProject || !FProxyWorker || AIndex < 0 || AIndex >= FProject->PhotoFiles().size() ||
      FPhotoBitmaps.count(AIndex))
    return;
  // A pre-decoded copy in the legacy mode when one exists, else the photo's
  // own file; its orientation is applied on arrival.
  QString file = FProject->ImageOrientationMode() == iomExifCanonical ? QString() : CachedPhotoFile(AIndex);
  if (file.isEmpty() || !QFileInfo(file).isFile()) file = FProject->PhotoFiles().at(AIndex);
  // If neither the cached copy nor the photo's own file exists on disk, no request is made.
  if (QFileInfo(file).isFile()) FProxyWorker->Enqueue(AIndex, FEdit.ProjectGeneration, file, pjkOrganizerThumb);
}

// A result tagged with another project generation, a null image or an index that already has a
// thumbnail is dropped, and false is returned. Orientation is applied to a local copy, which is
// then shrunk and stored under the photo's index.
bool TEditSession::AcceptOrganizerThumbnail(int AIndex, int AGeneration, const QImage& AImage) {
  if (AGeneration != FEdit.ProjectGeneration || AImage.isNull() || !FProject || FPhotoBitmaps.count(AIndex))
    return false;
  QImage src = AImage;
  ApplyProjectOrientationToPhotoBitmap(AIndex, src);
  FPhotoBitmaps[AIndex] = MakeOrganizerThumbnail(src);
  return true;
}

// The painter holds raw pointers into the session's caches and lambdas that capture this. It is
// therefore usable only while the session exists, and it sees each cache's current contents when
// it paints.
TSpreadPainter TEditSession::Painter() {
  TSpreadPainter painter;
  painter.Project = FProject.get();
  painter.State = &FEdit;
  painter.Proxy = ProxySource();
  painter.Turned = [this](const QImage* ABitmap, int APhoto, int ATurns) {
    return FProxies.RotatedProxyForSlot(ABitmap, APhoto, ATurns);
  };
  painter.Frames = &FFramePictures;
  painter.Layers = &FObjectLayers;
  painter.Stack = &FKeptStack;
  painter.Guide = &FGuide;
  painter.Backgrounds = &FProxies.Backgrounds();
  painter.Objects = &FProxies.SpreadObjects();
  painter.ObjectMask = [this](const TSpreadObject& AObject, int& AW, int& AH) {
    return ObjectMaskBuf(&AObject, AW, AH);
  };
  return painter;
}

// The lambda reads the proxies when it is called, not when it is made, so proxies that arrive
// later are seen.
TProxySource TEditSession::ProxySource() const {
  return [this](int AIndex) { return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex); };
}

bool TEditSession::TryBuildPageThumbnail(int ASpreadIndex) {
  return TryBuildPageThumbnail(ASpreadIndex, ProxySource());
}

// A thumbnail about to be built shows its spread's objects: their pictures
// are decoded first.
bool TEditSession::TryBuildPageThumbnail(int ASpreadIndex, const TProxySource& AProxy) {
  // CanBuild is asked first, so object pictures are decoded only for a thumbnail that will
  // actually be built.
  if (!FPageThumbnails.CanBuild(FProject.get(), ASpreadIndex, AProxy)) return false;
  RebuildObjectImages({}, ASpreadIndex);
  return FPageThumbnails.TryBuild(FProject.get(), ASpreadIndex, AProxy, &FProxies.Backgrounds());
}

// Tries every spread, sharing one proxy source; spreads whose thumbnail cannot be built yet are
// simply skipped.
void TEditSession::BuildMissingPageThumbnails() {
  if (!FProject) return;
  const TProxySource proxy = ProxySource();
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) TryBuildPageThumbnail(i, proxy);
}

// Builds at most one thumbnail per call, in spread order. It returns that spread's index, or -1
// when none could be built.
int TEditSession::BuildNextMissingPageThumbnail() {
  if (!FProject) return -1;
  const TProxySource proxy = ProxySource();
  for (int i = 0; i < int(FProject->Spreads().size()); ++i)
    if (TryBuildPageThumbnail(i, proxy)) return i;
  return -1;
}

// True as soon as any spread's thumbnail could be built with the proxies now at hand; false with
// no project.
bool TEditSession::PageThumbnailMissing() const {
  if (!FProject) return false;
  const TProxySource proxy = ProxySource();
  for (int i = 0; i < int(FProject->Spreads().size()); ++i)
    if (FPageThumbnails.CanBuild(FProject.get(), i, proxy)) return true;
  return false;
}

void TEditSession::LoadPageThumbnails() {
  // Saved thumbnails are loaded only while the project has no unsaved changes, by file name and
  // spread count.
  if (FProject && !FProject->Modified()) FPageThumbnails.Load(FProject->FileName(), int(FProject->Spreads().size()));
}

// Drops every photo-derived cache, including page thumbnails, frame pictures, layers and
// backgrounds. ForgetPhotoIndexCaches below drops only what is keyed by photo index.
void TEditSession::ClearPhotoCaches() {
  FPhotoIdentities.Clear();
  FProxies.SpreadObjects().Clear();
  FPhotoBitmaps.clear();
  FProxies.Clear();
  FPageThumbnails.Clear();
  FFramePictures.Clear();
  FObjectLayers.Clear();
  FKeptStack = {};
  FProxies.Backgrounds().Clear();
}

void TEditSession::ForgetPhotoIndexCaches() {
  FPhotoBitmaps.clear();
  FProxies.Clear();
  // The selected photo is cleared together with the index-keyed caches, because an index may now
  // name a different photo.
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
}

// True when any frame of any spread holds a photo (index 0 or above); false for no project or no
// frames.
bool TEditSession::ProjectHasDiagramming() const {
  if (!FProject) return false;
  for (const auto& spread : FProject->Spreads())
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex >= 0) return true;
  return false;
}

// Gathers every spread's background file in spread order, repeats included, and hands them with
// the orientation mode to the background loader. Its result is returned unchanged.
QStringList TEditSession::LoadBackgroundPictures(const TWorkRunner& ARunner) {
  if (!FProject) return {};
  QStringList backgrounds;
  for (const auto& spread : FProject->Spreads())
    if (!spread->BackgroundImageFile.isEmpty()) backgrounds.append(spread->BackgroundImageFile);
  return FProxies.Backgrounds().LoadAll(backgrounds, FProject->ImageOrientationMode(), ARunner);
}
