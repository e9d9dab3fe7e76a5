#pragma once
// How GoogleTest prints Qt values in failure messages. Every test translation
// unit gets this header first (see tests/CMakeLists.txt), so a QString prints
// as its text, never as "2-byte object <44-00>".

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
