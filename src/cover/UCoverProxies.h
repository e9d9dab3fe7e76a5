#pragma once
// The cover designer's screen proxies: the background picture, the guide
// picture and one picture per distinct file of the objects and background
// regions, decoded once while the designer is open so that painting never
// decodes a file. Every spelling of one file's path shares its picture.

#include <QImage>
#include <QString>
#include <memory>

#include "platform/FileIdentity.h"
#include "platform/RunAside.h"

class TAlbumCover;
class TAlbumProject;
class TCoverObject;

class TCoverProxies {
 public:
  // The object picture of APath, or null. The cache keeps the picture.
  const QImage* Resolve(const QString& APath) const;
  const QImage* Background() const { return FBg.get(); }
  const QImage* GuideImage() const { return FGuide.get(); }
  const QString& BackgroundPath() const { return FBgPath; }
  int Count() const { return FObj.Count(); }

  // Decodes the picture of O's file when it has none yet and the file exists.
  // A photo is decoded as the screens show it (upright when the project
  // applies EXIF orientation) and carries the project's adjustment of that
  // file; an image keeps a PNG's transparency. A failure adds nothing.
  void Ensure(const TCoverObject* O, const TAlbumProject* AProject);
  // Forgets APath's picture and decodes it again for the objects that use it.
  void Refresh(const QString& APath, const TAlbumCover& ACover, const TAlbumProject* AProject);
  // Brings the background and guide pictures up to date with ACover and
  // ensures the pictures of every object and background region.
  void Rebuild(const TAlbumCover& ACover, const TAlbumProject* AProject);
  // The pictures the cover card and the cover preview paint from: the
  // background brought up to date with ACover, the pictures of new object
  // paths decoded (by ARunner: the decoding touches nothing the cache holds)
  // and those no object uses any more dropped.
  void SyncForCard(const TAlbumCover& ACover, const TAlbumProject* AProject, const TWorkRunner& ARunner = {});
  void Clear();

 private:
  void SyncBackground(const TAlbumCover& ACover, const TAlbumProject* AProject);
  // Whether O has a file whose picture is to be decoded.
  bool Missing(const TCoverObject* O);

  TFileKeyedMap<QImage> FObj;
  std::unique_ptr<QImage> FBg;
  QString FBgPath;
  std::unique_ptr<QImage> FGuide;
  QString FGuidePath;
};
