// The one-line text of a spread object over arbitrary text, then written and
// read back: a line the codec writes must read back to the same line.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/UAlbumProject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TSpreadObject o;
  o.FromLine(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QString line = o.ToLine();
  TSpreadObject again;
  again.FromLine(line);
  if (again.ToLine() != line) std::abort();
  return 0;
}
