#pragma once
// The colours of the spread statuses, shared by the pages strip's legend and
// its cards' badges.

#include "platform/Colors.h"

constexpr TColor ReadyGreen = 0x50C878;
constexpr TColor ReviewAmber = 0x23A5F5;
