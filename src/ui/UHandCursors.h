#pragma once
// The application's three custom cursors: an open hand (something can be
// grabbed), a closed hand (grabbing while dragging) and an eyedropper. They come
// from optional cursor files beside the executable; where a file is missing or
// unreadable the global keeps a stock cursor, so callers just assign the global:
//   widget->setCursor(ScreenCursor(HandOpenCursor));

#include <QCursor>
#include <QString>
#include <optional>

#include "platform/ScreenCursors.h"

constexpr TCursor crHandOpen = 1;
constexpr TCursor crHandGrab = 2;
constexpr TCursor crEyeDropper = 3;

// Stock hand-point, four-way size and cross until LoadAppCursors finds the files.
extern TCursor HandOpenCursor;
extern TCursor HandGrabCursor;
extern TCursor EyeDropperCursor;

// Loads "openhand.cur", "closedhand.cur" and "eyedropper.cur" from `dir` (with or
// without a trailing separator), each independently of the others.
void LoadAppCursors(const QString& dir);

// One cursor file (Windows .cur: the image read by Qt, the hot spot from the
// file's directory entry); nothing when the file is absent or unreadable.
std::optional<QCursor> LoadCurFile(const QString& fileName);

// Loads one file; on success registers it under `id` in the cursor table and sets
// `dest` to `id`; on failure leaves `dest` unchanged.
void Reg(const QString& fileName, TCursor id, TCursor& dest);

// Puts the three globals back to their stock values and forgets the registered
// cursors (a fresh start for tests).
void ResetAppCursors();
