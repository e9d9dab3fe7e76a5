#pragma once
// The vertical tabs of the main window's right panel: their captions and the
// bands they occupy in the tab strip at a screen resolution.

#include <QString>
#include <array>

inline constexpr int RTAB_COUNT = 3;
// The tab strip's width at 96 DPI.
inline constexpr int RTAB_W = 46;
// Tab heights at 96 DPI: inspector, objects tree, elements library.
inline constexpr std::array<int, RTAB_COUNT> RTAB_HS{132, 104, 142};
inline const std::array<QString, RTAB_COUNT> RTAB_LABELS{QStringLiteral("Propriedades"), QStringLiteral("Objetos"),
                                                         QStringLiteral("Meus Elementos")};

// The height of tab ATab scaled from 96 DPI to ADpi (half away from zero).
int RightTabHeight(int ATab, int ADpi);
// The tab whose band holds the vertical position AY of the strip at ADpi:
// bands follow each other from 0; -1 above the first and from the end of the
// last one down.
int RightTabAtY(int AY, int ADpi);
