#pragma once
// Background face analysis: a worker thread takes photos from a queue one at a
// time, detects their faces with the YuNet model and keeps the results in a
// cache keyed by the photo's file signature. Each job ends in one result
// delivered on the main thread through OnResult.

#include "layout/UFaceDetection.h"
#include "layout/UFaceTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TFaceObserver;

using TFaceObserverResultEvent =
    std::function<void(TFaceObserver& sender, const QString& fileName, std::int32_t generation, bool success,
                       std::int32_t faceCount, const QString& error)>;

class TFaceObserver : public QThread {
 public:
  // Empty paths look for the model and the runtime beside the executable.
  // Without `start` the worker waits for Start() (jobs may be queued first).
  explicit TFaceObserver(const QString& modelPath = QString(), const QString& runtimePath = QString(),
                         bool start = true);
  // Stops the worker and waits for it; results not yet delivered are dropped.
  ~TFaceObserver() override;

  void Start();

  // Queues a JPEG or PNG photo unless it is missing or its cached result is
  // still valid. A photo already queued only takes the new generation. True
  // when a result for the photo will be delivered, under JobKey(fileName).
  bool Enqueue(const QString& fileName, std::int32_t generation);
  // A copy of the cached result when it still matches the file; a stale entry
  // is dropped.
  bool TryGet(const QString& fileName, TPhotoFaceInfo& photo);
  // Empties the queue and the cache; the detector stays.
  void Clear();

  bool DetectorReady() const;
  QString InitError() const;

  const TFaceObserverResultEvent& OnResult() const { return FOnResult; }
  void SetOnResult(TFaceObserverResultEvent handler) { FOnResult = std::move(handler); }

  // The validity key of a photo's cached result; empty when the file is missing.
  static QString FileSignature(const QString& canonicalPath);
  // The file a path names, links followed: the key of its job, its cached
  // result and its delivered result. Empty when no such file exists.
  static QString JobKey(const QString& fileName);
  static bool SupportedImage(const QString& fileName);
  static QString FindModelPath();
  static QString FindRuntimePath();

 protected:
  void run() override;

 private:
  struct TFaceJob {
    std::int32_t Generation;
    QString FileName;
  };
  struct TFaceCacheItem {
    QString Signature;
    TPhotoFaceInfo Photo;
    TFaceDetectImageInfo DetectInfo;
  };
  struct TDelivery {
    QString File;
    std::int32_t Generation = -1;
    bool Success = false;
    std::int32_t FaceCount = 0;
    QString Error;
  };

  bool EnsureDetector();
  bool PopJob(QString& file, std::int32_t& generation);
  void StoreSuccess(const QString& file, const QString& signature, const TPhotoFaceInfo& photo,
                    const TFaceDetectImageInfo& info);
  void Analyse(TDelivery& delivery);
  void Deliver(const TDelivery& delivery);

  QList<TFaceJob> FPending;
  QHash<QString, TFaceCacheItem> FCache;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::atomic<bool> FStopping{false};

  // Used by the worker alone.
  std::unique_ptr<TFaceDetector> FDetector;
  TFaceDetectorConfig FConfig;
  QString FModelPath, FRuntimePath;
  bool FInitTried = false;

  // Written by the worker, read under the lock.
  bool FDetectorReady = false;
  QString FInitError;

  TFaceObserverResultEvent FOnResult;
};
