#pragma once
// Generated albums of mixed photo shapes with faces, and what the printed
// spreads of a layout plan of them show: frames at the fold, the share of each
// picture kept by its frame, panoramas in upright frames, faces cut or cropped
// out. Shared by the layout tests and the print-rules benchmark.

#include "layout/UEditorialLayout.h"
#include "layout/UFaceAssign.h"
#include "layout/UGeometryMatch.h"
#include "layout/ULayoutSynth.h"
#include "model/UTemplateLibrary.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace printed_album {

// The native templates of a folder laid out as the program's (Templates/
// below it), loaded once.
inline const TTemplateLibrary& ShippedTemplates(const QString& base) {
  static TTemplateLibrary lib;
  if (lib.Count() == 0) lib.LoadJsonFolderInto(NativeTemplatesFolder(base), false);
  return lib;
}

// Landscape 3:2, portrait 2:3 (also stored turned, EXIF 6), square, 4:3, 16:9
// and 3:1 panoramas, with `widePanoramas` also 5:1 ones; about half of them
// with one to three faces.
struct TAlbumPhotos {
  std::vector<double> Ratios;  // as displayed
  TPhotoFaceInfoArray Faces;
};

inline TAlbumPhotos MixedAlbum(int count, unsigned seed, bool widePanoramas = false) {
  static const double kShapes[] = {1.5, 1.5, 2.0 / 3.0, 2.0 / 3.0, 1.0, 4.0 / 3.0, 16.0 / 9.0, 3.0, 5.0};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  TAlbumPhotos album;
  for (int i = 0; i < count; ++i) {
    const int shape = int(rng() % (widePanoramas ? 9 : 8));
    const double ratio = kShapes[shape];
    TPhotoFaceInfo info;
    info.OrientedRatio = ratio;
    info.ExifOrient = shape == 3 ? 6 : 1;  // the second portrait shape is stored turned
    if (rng() % 2 == 0) {
      const int faces = 1 + int(rng() % 3);
      for (int f = 0; f < faces; ++f) {
        TFaceInfo face;
        face.H = 0.08 + 0.1 * unit(rng);                 // of the photo's height
        face.W = std::min(0.9, face.H * 0.8 / ratio);  // of its width: a face is taller than wide
        face.X = 0.05 + (0.9 - face.W) * unit(rng);
        face.Y = 0.05 + (0.7 - face.H) * unit(rng);
        face.Confidence = 0.8 + 0.2 * unit(rng);
        info.Faces.push_back(face);
      }
    }
    album.Ratios.push_back(ratio);
    album.Faces.push_back(info);
  }
  return album;
}

// A request for the album at a fixed number of photos a spread, faces given.
inline TComposeRequest AlbumRequest(const TAlbumPhotos& album, const TTemplateLibrary* templates, int perSpread,
                                    double spreadWidthCm, double spreadHeightCm) {
  TComposeRequest r;
  const int n = int(album.Ratios.size());
  for (int i = 0; i < n; ++i) {
    TEditorialItem item;
    item.PhotoIndex = i;
    item.PhotoFile = QStringLiteral("foto %1.jpg").arg(i);
    r.Seq.push_back(item);
  }
  r.PhotoRatios = album.Ratios;
  r.PhotoFaces = album.Faces;
  r.Templates = templates;
  r.SpreadCount = (n + perSpread - 1) / perSpread;
  r.SpreadWidthCm = spreadWidthCm;
  r.SpreadHeightCm = spreadHeightCm;
  r.MaxPerSpread = perSpread;
  r.MixTags = true;
  return r;
}

// Crossing the fold and spanning less than 0.9 of the spread.
inline bool CrossesFold(const TSynthSlotRec& r) { return r.X < 0.5 && r.X + r.Width > 0.5 && r.Width < 0.9; }
// An edge strictly within 0.02 of the spread's width of the fold.
inline bool EdgeNearFold(const TSynthSlotRec& r) {
  return std::abs(r.X - 0.5) < 0.02 - 1e-9 || std::abs(r.X + r.Width - 0.5) < 0.02 - 1e-9;
}
// The preflight's fold warning: less than 0.15 of a crossing frame on one side.
inline bool FoldSliver(const TSynthSlotRec& r) {
  if (!(r.X < 0.5 && r.X + r.Width > 0.5)) return false;
  return std::min(0.5 - r.X, r.X + r.Width - 0.5) / r.Width < 0.15;
}

// The part of an upright photo a frame shows (fractions of the photo), as the
// renderer crops it: the largest part of the frame's shape, reduced by the
// zoom and moved by the offsets.
inline TCropRectF ShownPart(double photoRatio, double frameAspect, const TSlotAssignment& a) {
  double w = 1, h = 1;
  if (photoRatio > frameAspect)
    w = frameAspect / photoRatio;
  else
    h = photoRatio / frameAspect;
  const double zoom = a.CropSet && a.CropZoom >= 1 ? a.CropZoom : 1;
  const double offX = a.CropSet ? std::clamp(a.CropOffX, -1.0, 1.0) : 0;
  const double offY = a.CropSet ? std::clamp(a.CropOffY, -1.0, 1.0) : 0;
  w /= zoom;
  h /= zoom;
  const double cx = 0.5 + (1 - w) * 0.5 * offX, cy = 0.5 + (1 - h) * 0.5 * offY;
  return TCropRectF{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// How far from the fold (fractions of the spread's width) the part of a face
// a frame shows prints; a large value for a face the frame does not show.
inline double FaceFoldDistance(const TSynthSlotRec& frame, const TCropRectF& shown, const TFaceInfo& face) {
  const double l = std::max(face.X, shown.L), r = std::min(face.X + face.W, shown.R);
  const double t = std::max(face.Y, shown.T), b = std::min(face.Y + face.H, shown.B);
  if (!(l < r && t < b)) return 1e9;
  const auto onSpread = [&](double u) { return frame.X + frame.Width * (u - shown.L) / (shown.R - shown.L); };
  const double left = onSpread(l), right = onSpread(r);
  if (left < 0.5 && right > 0.5) return 0;
  return std::min(std::abs(left - 0.5), std::abs(right - 0.5));
}

struct TPrintFigures {
  int Frames = 0;
  int EmptyFrames = 0;   // frames of the layouts without a photo
  int FoldCrossing = 0;  // frames across the fold spanning less than 0.9 of the spread
  int FoldEdges = 0;     // frames with an edge within 0.02 of the fold
  int FoldSlivers = 0;   // frames the preflight warns about
  double MinKept = 1;    // smallest share of a photo's area its frame shows
  double MinFrameSideCm = 1e9;  // shorter side of the narrowest frame, cm
  int Panoramas = 0;
  int PanoramasUpright = 0;           // in a frame of aspect < 1
  int PanoramasUprightAvoidable = 0;  // ... while a landscape frame of the spread held a narrower photo
  double PanoramaMinKept = 1;          // smallest share of a panorama its frame shows
  int PanoramasCut = 0;               // panoramas that keep less than 60 % of their picture
  int Faces = 0;                      // on photos that are not panoramas
  int FacesCut = 0;                   // partly outside the frame
  int FacesOut = 0;                   // wholly outside it
  int FacesAll = 0;                   // on every photo, panoramas included
  int FacesHurtAll = 0;               // of those, cut or wholly outside the frame
  int FacesNearFold = 0;              // shown within 0.02 of the spread's width of the fold
  int FacesNearFoldInBands = 0;       // of those, in layouts with a band made for a panorama
  int SynthSpreads = 0;               // spreads with a synthesised layout
  int DistinctLayouts = 0;            // different layouts (geometry) among the spreads
  double MinCoverage = 1;             // least share of a spread its filled frames cover
  int SpreadsUnderCoverFloor = 0;     // spreads whose filled frames cover less than the floor for their count
};

inline bool IsPanorama(double ratio) { return ratio >= 2; }

inline TPrintFigures MeasurePlan(const TLayoutPlan& plan, const TComposeRequest& request) {
  TPrintFigures f;
  QStringList layouts;
  for (const TSpreadPlan& sp : plan) {
    TSynthSlotArr rects;
    if (!PlanLayoutRects(sp, request.Templates, rects)) continue;
    f.SynthSpreads += sp.Origin == loSynth;
    f.EmptyFrames += int(rects.size()) - int(sp.Assignments.size());
    TSynthSlotArr filled;
    for (const TSlotAssignment& a : sp.Assignments) filled.push_back(rects[size_t(a.SlotIndex)]);
    f.MinCoverage = std::min(f.MinCoverage, FramesCoverage(filled));
    f.SpreadsUnderCoverFloor += LayoutFaults(filled, 0, request.SpreadWidthCm, request.SpreadHeightCm).LowCoverage;
    if (const QString fp = PlanFP(sp, request.Templates); !layouts.contains(fp)) layouts.append(fp);
    auto aspectOf = [&](int slot) {
      const TSynthSlotRec& r = rects[size_t(slot)];
      return SlotAspectRatio(r.Width, r.Height, request.SpreadWidthCm, request.SpreadHeightCm);
    };
    for (const TSlotAssignment& a : sp.Assignments) {
      const TSynthSlotRec& r = rects[size_t(a.SlotIndex)];
      ++f.Frames;
      f.FoldCrossing += CrossesFold(r);
      f.FoldEdges += EdgeNearFold(r);
      f.FoldSlivers += FoldSliver(r);
      f.MinFrameSideCm =
          std::min({f.MinFrameSideCm, r.Width * request.SpreadWidthCm, r.Height * request.SpreadHeightCm});
      const double ratio = request.PhotoRatios[size_t(a.SeqIndex)];
      const double aspect = aspectOf(a.SlotIndex);
      const TCropRectF shown = ShownPart(ratio, aspect, a);
      const double kept = (shown.R - shown.L) * (shown.B - shown.T);
      f.MinKept = std::min(f.MinKept, kept);
      const bool hasFaces = size_t(a.SeqIndex) < request.PhotoFaces.size();
      if (hasFaces)
        for (const TFaceInfo& face : request.PhotoFaces[size_t(a.SeqIndex)].Faces) {
          ++f.FacesAll;
          f.FacesHurtAll += BboxKept(TCropRectF{face.X, face.Y, face.X + face.W, face.Y + face.H}, shown) < 0.99;
          const bool nearFold = FaceFoldDistance(r, shown, face) < 0.02 - 1e-9;
          f.FacesNearFold += nearFold;
          f.FacesNearFoldInBands += nearFold && sp.SynthFamily == QLatin1String(PANORAMA_BAND_FAMILY);
        }
      if (IsPanorama(ratio)) {
        f.PanoramaMinKept = std::min(f.PanoramaMinKept, kept);
        f.PanoramasCut += kept < 0.6;
        ++f.Panoramas;
        if (aspect < 1) {
          ++f.PanoramasUpright;
          for (const TSlotAssignment& other : sp.Assignments)
            if (aspectOf(other.SlotIndex) >= 1 && !IsPanorama(request.PhotoRatios[size_t(other.SeqIndex)])) {
              ++f.PanoramasUprightAvoidable;
              break;
            }
        }
        continue;
      }
      if (!hasFaces) continue;
      for (const TFaceInfo& face : request.PhotoFaces[size_t(a.SeqIndex)].Faces) {
        const double faceKept = BboxKept(TCropRectF{face.X, face.Y, face.X + face.W, face.Y + face.H}, shown);
        ++f.Faces;
        if (faceKept < 0.01)
          ++f.FacesOut;
        else if (faceKept < 0.99)
          ++f.FacesCut;
      }
    }
  }
  f.DistinctLayouts = int(layouts.size());
  return f;
}

}  // namespace printed_album
