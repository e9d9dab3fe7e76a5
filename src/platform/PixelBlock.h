#pragma once
// A block of memory kept for reuse by one thread that handles picture after
// picture: taken once, grown when a larger picture comes and never shrunk, so
// that the system does not hand out (and clear) fresh pages for every picture.
// The block is aligned to 2 MB and asks for transparent huge pages, which cut
// the cost of touching it the first time by the page count. Its contents are
// not kept when it grows.

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <cstddef>
#include <cstdint>

class TPixelBlock {
 public:
  TPixelBlock() = default;
  ~TPixelBlock();
  TPixelBlock(const TPixelBlock&) = delete;
  TPixelBlock& operator=(const TPixelBlock&) = delete;

  // At least ABytes of memory (null when it cannot be had). Pointers and
  // images handed out earlier stay valid only while the block does not grow.
  std::uint8_t* Reserve(std::size_t ABytes);

  // An AW x AH image of the format with packed rows laid over the block; its
  // pixels are whatever the block held. Null for a side below 1 or when the
  // memory cannot be had. The image does not own the memory: it is valid until
  // the block grows or goes, and copying it and then painting on a copy
  // detaches that copy.
  QImage Image(int AW, int AH, QImage::Format AFormat = QImage::Format_RGB32);

  // The device's remaining bytes read into the block: a byte array laid over
  // it, valid like an image. Empty with AOk false when the device fails or the
  // memory cannot be had.
  QByteArray ReadAll(QIODevice& ADevice, bool* AOk = nullptr);

  std::size_t Capacity() const { return FCapacity; }

  // Gives the memory back.
  void Release();

 private:
  std::uint8_t* FData = nullptr;
  std::size_t FCapacity = 0;
};
