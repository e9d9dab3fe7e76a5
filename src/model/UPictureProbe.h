#pragma once
// Whether a picture file can be used as a photo, judged from its structure
// without decoding it: the same rules the decoders apply (a regular file, a
// picture header, the pixel ceiling, image data present and not cut, a PNG's
// chunks sound). Import refuses the files that fail, and the preflight
// reports them. Safe on any thread.

#include <QString>
#include <QStringList>
#include <cstdint>

enum TPictureProbeResult : std::uint8_t {
  pprOk = 0,
  pprMissing = 1,     // no such regular file
  pprEmpty = 2,       // no bytes
  pprNotImage = 3,    // no picture header this program reads, or a damaged one
  pprIncomplete = 4,  // image data absent or cut
  pprTooLarge = 5,    // above MaxRGBImagePixels
  pprNotRegular = 6,  // a folder, FIFO, device or socket
};

struct TPictureProbe {
  TPictureProbeResult Result = pprMissing;
  int W = 0, H = 0;  // the stored size, when the header gave one
};

// JPEG (by content) and PNG are examined by their structure; a JPEG is decoded
// at its smallest scale only when that alone can tell (a progressive file, or
// one whose end marker is missing). Other formats Qt reads pass on a valid
// header size.
TPictureProbe ProbePictureFile(const QString& path);

// The reason in Portuguese: "arquivo não encontrado", "arquivo vazio", "não é
// uma imagem", "arquivo incompleto", "imagem grande demais (W x H px)", "não é
// um arquivo de foto"; empty for pprOk.
QString PictureProbeReason(const TPictureProbe& probe);

// What is at a photo's path, before anything is read: pprOk for a regular
// file (links followed), pprNotRegular for anything else that is there,
// pprMissing for nothing.
TPictureProbeResult PhotoPathKind(const QString& path);

// The files that pass the probe, in their order; `refused` receives one line
// per other file: "<name> não pôde ser importado: <reason>".
QStringList ImportablePictures(const QStringList& files, QStringList& refused);
