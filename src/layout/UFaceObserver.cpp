/*
 * Runs face detection on photos in a worker thread and keeps each file's result in a cache checked
 * against a file signature. Callers add jobs through Enqueue, which skips unsupported, missing or
 * still-cached files and lets an already queued file take the newer generation. The worker loop
 * runs PopJob, Analyse and Deliver, with a short pause between photos. Analyse builds the detector
 * on the first job and caches successes, and Deliver posts every outcome to the thread that owns
 * the observer object. FLock guards the queue, the cache and the init status, and FStopping ends
 * the loop and silences pending deliveries.
 */
#include "layout/UFaceObserver.h"

#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <exception>

#include <sys/stat.h>

namespace {

const QString ModelFileName = QStringLiteral("face_detection_yunet_2023mar.onnx");
constexpr unsigned WorkerStackSize = 4 * 1024 * 1024;
constexpr int IdlePollMs = 20;
constexpr int PauseBetweenPhotosMs = 8;

// Candidates are tried in list order, so the order is the priority; only a regular file counts,
// and an empty string means none was found.
QString FirstExisting(const QStringList& candidates) {
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return c;
  return QString();
}

}  // namespace

TFaceObserver::TFaceObserver(const QString& modelPath, const QString& runtimePath, bool start)
    : FModelPath(modelPath), FRuntimePath(runtimePath) {
  FConfig = DefaultFaceDetectorConfig();
  FConfig.ScoreThreshold = 0.7f;
  FConfig.ApplyExifOrientation = true;
  FConfig.DecodeMode = fdmPreview;
  FConfig.PreviewTargetLong = 1280;
  // The stack size only takes effect if it is set before the thread starts, so this must come
  // before Start().
  setStackSize(WorkerStackSize);
  if (start) Start();
}

// Setting FStopping under the lock and notifying cuts short either of the worker's timed waits
// (idle poll or pause), so wait() returns quickly. The detector is released only after the thread
// has finished, because only the worker uses it.
TFaceObserver::~TFaceObserver() {
  {
    std::unique_lock lock(FLock);
    FStopping = true;
    FWake.notify_all();
  }
  wait();
  FDetector.reset();
  std::unique_lock lock(FLock);
  FPending.clear();
  FCache.clear();
}

void TFaceObserver::Start() {
  // Start does nothing while the thread runs or once the destructor has begun.
  if (!isRunning() && !FStopping) start();
}

QString TFaceObserver::JobKey(const QString& fileName) { return FileIdentity(fileName); }

bool TFaceObserver::SupportedImage(const QString& fileName) {
  const QString ext = LowerCase(QFileInfo(fileName).suffix());
  return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") ||
         ext == QLatin1String("png");
}

// The key joins the path, the byte size and the modification time with a fixed tag of detector
// settings, so a rewritten file no longer matches. Example: tv_sec 1000 and tv_nsec 999999999 give
// 1000*1000 + 999 = 1000999 ms. The tag is literal text mirroring the constructor's settings;
// cache entries match only on the whole string.
QString TFaceObserver::FileSignature(const QString& canonicalPath) {
  // The file system's own clock (no time-zone conversion), in milliseconds.
  struct stat st {};
  if (canonicalPath.isEmpty() || ::stat(QFile::encodeName(canonicalPath).constData(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return QString();
  const qint64 mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return canonicalPath + QStringLiteral("|size=") + QString::number(qint64(st.st_size)) + QStringLiteral("|time=") +
         QString::number(mtimeMs) + QStringLiteral("|det=yunet2023mar|thr=0.70|preview=1280|ori=effective-v1");
}

QString TFaceObserver::FindModelPath() {
  // Search order: the executable's folder, then its models/ and Models/ subfolders, then the same
  // three under the current folder.
  const QString base = QCoreApplication::applicationDirPath() + u'/';
  const QString cur = QDir::currentPath() + u'/';
  return FirstExisting({base + ModelFileName, base + QStringLiteral("models/") + ModelFileName,
                        base + QStringLiteral("Models/") + ModelFileName, cur + ModelFileName,
                        cur + QStringLiteral("models/") + ModelFileName, cur + QStringLiteral("Models/") + ModelFileName});
}

QString TFaceObserver::FindRuntimePath() {
  // Never the current folder: a library planted there would run in our process.
  const QString base = QCoreApplication::applicationDirPath() + u'/';
  const QString name = DefaultOrtLibraryName();
  return FirstExisting({base + name, base + QStringLiteral("runtime/") + name});
}

bool TFaceObserver::Enqueue(const QString& fileName, std::int32_t generation) {
  // FStopping is atomic, so it is read here without the lock.
  if (FStopping) return false;
  const QString path = JobKey(fileName);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !SupportedImage(path)) return false;
  TPhotoFaceInfo cached;
  // TryGet takes FLock itself and std::mutex is not recursive, so this check must stay before the
  // lock below. A valid cached result returns false, and the caller reads it through TryGet
  // instead.
  if (TryGet(path, cached)) return false;

  std::unique_lock lock(FLock);
  // Only one job per file is kept; re-queuing it only updates the generation, so a single result
  // answers both requests, carrying the newest generation.
  for (TFaceJob& job : FPending)
    if (job.FileName == path) {
      job.Generation = generation;
      return true;
    }
  FPending.append(TFaceJob{generation, path});
  FWake.notify_all();
  return true;
}

bool TFaceObserver::TryGet(const QString& fileName, TPhotoFaceInfo& photo) {
  // On a miss the caller gets empty faces with OrientedRatio 0 (not analysed) and ExifOrient 1.
  photo = TPhotoFaceInfo{};
  photo.ExifOrient = 1;
  const QString path = JobKey(fileName);
  // The signature needs a stat call, so it is taken before locking.
  const QString signature = FileSignature(path);
  if (signature.isEmpty()) return false;

  std::unique_lock lock(FLock);
  const auto it = FCache.constFind(path);
  if (it == FCache.constEnd()) return false;
  if (it->Signature != signature) {
    FCache.erase(it);
    return false;
  }
  photo = it->Photo;
  return true;
}

void TFaceObserver::Clear() {
  std::unique_lock lock(FLock);
  FPending.clear();
  FCache.clear();
}

bool TFaceObserver::DetectorReady() const {
  std::unique_lock lock(FLock);
  return FDetectorReady;
}

QString TFaceObserver::InitError() const {
  std::unique_lock lock(FLock);
  return FInitError;
}

bool TFaceObserver::EnsureDetector() {
  // Initialisation is tried once: after a failure every later job gets the same stored error
  // without another attempt. FInitTried is read without the lock because only the worker calls
  // this.
  if (FInitTried) return DetectorReady();
  FInitTried = true;
  bool ready = false;
  QString error;
  try {
    const QString model = FModelPath.isEmpty() ? FindModelPath() : FModelPath;
    if (model.isEmpty() || !QFileInfo(model).isFile()) {
      error = QStringLiteral("modelo YuNet não encontrado");
    } else {
      const QString runtime = FRuntimePath.isEmpty() ? FindRuntimePath() : FRuntimePath;
      FDetector = std::make_unique<TFaceDetector>(model, runtime);
      FDetector->SetIntraOpThreads(1);
      QStringList diagnostics;
      ready = FDetector->Initialize(&diagnostics);
      if (!ready) error = FDetector->LastError();
    }
  } catch (const std::exception& e) {
    ready = false;
    error = QString::fromLocal8Bit(e.what());
  } catch (...) {
    ready = false;
    error = QStringLiteral("detecção facial falhou");
  }
  std::unique_lock lock(FLock);
  FDetectorReady = ready;
  FInitError = error;
  return ready;
}

bool TFaceObserver::PopJob(QString& file, std::int32_t& generation) {
  std::unique_lock lock(FLock);
  // An empty queue waits at most IdlePollMs, then returns false so that run re-checks FStopping;
  // jobs come out in queue order.
  if (FPending.isEmpty() && !FStopping) FWake.wait_for(lock, std::chrono::milliseconds(IdlePollMs));
  if (FPending.isEmpty() || FStopping) {
    file.clear();
    generation = -1;
    return false;
  }
  const TFaceJob job = FPending.takeFirst();
  file = job.FileName;
  generation = job.Generation;
  return !file.isEmpty();
}

void TFaceObserver::StoreSuccess(const QString& file, const QString& signature, const TPhotoFaceInfo& photo,
                                 const TFaceDetectImageInfo& info) {
  TFaceCacheItem item{signature, photo, info};
  std::unique_lock lock(FLock);
  FCache.insert(file, std::move(item));
}

void TFaceObserver::Analyse(TDelivery& d) {
  // The signature is taken before detection. If the file changes meanwhile, the cached entry
  // carries the older signature, and the next TryGet drops it.
  const QString signature = FileSignature(d.File);
  if (signature.isEmpty()) {
    d.Error = QStringLiteral("arquivo indisponível");
    return;
  }
  if (!EnsureDetector()) {
    d.Error = InitError();
    return;
  }
  try {
    QStringList diagnostics;
    TFaceInfoArray faces;
    TFaceDetectImageInfo info;
    if (FDetector->Detect(d.File, FConfig, faces, info, &diagnostics)) {
      TPhotoFaceInfo photo;
      photo.Faces = faces;
      // Example: OrientedW 4000 and OrientedH 3000 give 1.333; a zero height gives 1.0.
      photo.OrientedRatio = info.OrientedH != 0 ? double(info.OrientedW) / info.OrientedH : 1.0;
      photo.ExifOrient = info.ExifOrientation;
      StoreSuccess(d.File, signature, photo, info);
      d.Success = true;
      d.FaceCount = std::int32_t(faces.size());
    } else if (!FDetector->LastError().isEmpty()) {
      d.Error = FDetector->LastError();
    } else if (!diagnostics.isEmpty()) {
      d.Error = diagnostics.last();
    } else {
      d.Error = QStringLiteral("detecção facial falhou");
    }
  } catch (const std::exception& e) {
    d.Success = false;
    d.FaceCount = 0;
    d.Error = QString::fromLocal8Bit(e.what());
  } catch (...) {
    d.Success = false;
    d.FaceCount = 0;
    d.Error = QStringLiteral("detecção facial falhou");
  }
}

void TFaceObserver::Deliver(const TDelivery& d) {
  if (FStopping) return;
  // Queued to the main thread with a copy; events still pending when the
  // observer is destroyed are discarded with it.
  QMetaObject::invokeMethod(
      this,
      [this, d]() {
        if (!FStopping && FOnResult) FOnResult(*this, d.File, d.Generation, d.Success, d.FaceCount, d.Error);
      },
      Qt::QueuedConnection);
}

void TFaceObserver::run() {
  while (!FStopping) {
    TDelivery d;
    if (!PopJob(d.File, d.Generation)) continue;
    Analyse(d);
    Deliver(d);
    // The pause waits on FWake under the lock, so the destructor's notify ends it at once.
    std::unique_lock lock(FLock);
    if (!FStopping) FWake.wait_for(lock, std::chrono::milliseconds(PauseBetweenPhotosMs));
  }
}
