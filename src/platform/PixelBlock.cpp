#include "platform/PixelBlock.h"

#include <sys/mman.h>

#include <limits>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

TPixelBlock::~TPixelBlock() { Release(); }

void TPixelBlock::Release() {
  if (FData) ::munmap(FData, FCapacity);
  FData = nullptr;
  FCapacity = 0;
}

std::uint8_t* TPixelBlock::Reserve(std::size_t ABytes) {
  if (ABytes <= FCapacity && FData) return FData;
  if (ABytes > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
  Release();
  // Mapped with room to spare, then trimmed to a block that starts and ends on
  // a huge-page boundary.
  const std::size_t size = RoundUp(ABytes == 0 ? 1 : ABytes, kHugePage);
  void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::size_t tail = start + size + kHugePage - (aligned + size);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  FData = reinterpret_cast<std::uint8_t*>(aligned);
  FCapacity = size;
  // Only a request: where the system has no huge pages the block works as is.
  ::madvise(FData, FCapacity, MADV_HUGEPAGE);
  return FData;
}

QImage TPixelBlock::Image(int AW, int AH, QImage::Format AFormat) {
  if (AW < 1 || AH < 1) return QImage();
  const int depth = QImage::toPixelFormat(AFormat).bitsPerPixel();
  if (depth < 8 || depth % 8 != 0) return QImage();
  const std::size_t row = std::size_t(AW) * std::size_t(depth / 8);
  // QImage rows are 32-bit aligned; the formats used here have rows of whole words.
  if (row % 4 != 0 || row > std::size_t(std::numeric_limits<qsizetype>::max()) / std::size_t(AH)) return QImage();
  std::uint8_t* data = Reserve(row * std::size_t(AH));
  if (!data) return QImage();
  return QImage(data, AW, AH, qsizetype(row), AFormat);
}

QByteArray TPixelBlock::ReadAll(QIODevice& ADevice, bool* AOk) {
  if (AOk) *AOk = false;
  const qint64 size = ADevice.size() - ADevice.pos();
  if (size < 0 || size > std::numeric_limits<qsizetype>::max() - 1) return QByteArray();
  std::uint8_t* data = Reserve(std::size_t(size) + 1);
  if (!data) return QByteArray();
  qint64 done = 0;
  while (done < size) {
    const qint64 n = ADevice.read(reinterpret_cast<char*>(data) + done, size - done);
    if (n < 0) return QByteArray();
    if (n == 0) break;  // the file ended sooner than it said
    done += n;
  }
  if (AOk) *AOk = true;
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(done));
}
