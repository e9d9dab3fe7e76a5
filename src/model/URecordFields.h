#pragma once
// The field tables of the records of the project file (see UFieldTable.h).
// Keys are relative: slot keys follow "Slot<n>", spread-object keys "Obj<n>",
// guide and region keys "Guide0000." and "Region0000."; cover-object keys stand
// alone in the object's own section.

#include "model/UAlbumProject.h"
#include "model/UFieldTable.h"

const TFieldTable<TSlotGeom>& SlotFields();
// The spread section's own values (Review is InReview as stored).
const TFieldTable<TAlbumSpread>& SpreadFields();
// In the order of the project file; the Z key's default on reading is the
// object's number, which the reader supplies.
const TFieldTable<TSpreadObject>& SpreadObjectFields();
// In the order of the one-line object text (opacity and blend after the name).
const TFieldTable<TSpreadObject>& SpreadObjectLineFields();
const TFieldTable<TCoverObject>& CoverObjectFields();
const TFieldTable<TCoverGuide>& CoverGuideFields();
const TFieldTable<TCoverBackgroundRegion>& CoverRegionFields();
