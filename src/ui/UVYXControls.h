#pragma once
// The themed control set. Each group of controls has its own header; this one
// brings them all in.

#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsCombo.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXControlsSlider.h"
#include "ui/UVYXControlsSpin.h"
#include "ui/UVYXControlsText.h"
#include "ui/UVYXControlsToggles.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"
