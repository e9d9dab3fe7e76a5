#pragma once
// The album planner's module: spread scoring and photo assignment, the album
// composition and spread planner, and guided composition.

#include "layout/UEditorialLayoutScoring.h"
#include "layout/UEditorialLayoutPlan.h"
