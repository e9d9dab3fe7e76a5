#pragma once
// The album planner's module: spread scoring and photo assignment.

#include "layout/UEditorialLayoutScoring.h"
