#pragma once
// Reduction of a picture by exact area averaging: every output pixel is the
// mean of the source area it covers (partly covered pixels weigh by the part
// covered), computed on integer sums and rounded to nearest, so a flat colour
// keeps its exact value at any ratio. Being exact, the reduction commutes with
// turning and mirroring: reducing a turned picture gives the turned reduction.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Whether AreaReduce takes this picture to that size: a 32-bit picture
// (RGB32 or premultiplied ARGB32) that is not enlarged on either axis.
bool CanAreaReduce(const QImage& AImg, const QSize& ASize);
// The same for a picture of ASrc pixels.
bool CanAreaReduce(const QSize& ASrc, const QSize& ASize);

// The picture reduced to ASize, in its own format; null when CanAreaReduce
// is false or the result cannot be allocated.
QImage AreaReduce(const QImage& AImg, const QSize& ASize);

// The reduction fed row by row, from the top, so that a picture need not be
// held whole: AOut (32-bit, the target's size, not larger than the source on
// either axis) is written one row at a time as the source rows covering it
// have come. With an EXIF orientation, AOut receives the reduction turned by
// it (its sides exchanged for 5..8), each pixel written once where it goes.
class TAreaReducer {
 public:
  TAreaReducer(const QSize& ASrc, QImage& AOut, int AOrientation = 1);
  // The next source row: ASrc width pixels of four bytes.
  void AddRow(const std::uint8_t* ARow);
  // Whether every source row has come.
  bool Done() const { return FRow >= FSrcH; }

 private:
  void FinishRow();

  int FSrcW, FSrcH, FDstW, FDstH;  // the reduction as stored
  // Where output pixel (x, y) goes: FOrigin + x FStepX + y FStepY.
  std::uint8_t* FOrigin;
  qptrdiff FStepX, FStepY;
  int FRow = 0;     // source rows taken
  int FOutRow = 0;  // output rows written
  std::int64_t FRowEnd;  // end of the output row being made, in 1/FDstH source rows
  // Source columns of each output column: the first and how many; their
  // weights (in 1/FDstW source pixels) follow each other in FWeights, each
  // held twice for the 64-bit lanes of the sums.
  struct TSpan {
    int First, Count;
  };
  std::vector<TSpan> FSpans;
  std::vector<std::uint64_t> FWeights;
  // Channels of the source rows that fall into the output row being made,
  // each row weighted by its share of it (FDstH for a row lying entirely
  // inside it): FCur for the row being made, FNext for the shares of rows
  // across its lower border that go to the following one. Each stays below
  // 255 * FSrcH.
  std::vector<std::uint32_t> FCur, FNext;
  bool FCurEmpty = true, FNextEmpty = true;  // nothing added yet: the next rows set them
  std::uint64_t FHalf;
  double FInverse;
};
