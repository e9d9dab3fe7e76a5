#pragma once
// Structural changes of the spread list that keep the page thumbnails in step
// with the new indices: a blank spread inserted, a spread put back, a spread
// taken out, a spread moved. The "+" and "-" commands, the undo history and
// the card drag of the pages strip share them.

#include <memory>
#include <vector>

class TAlbumProject;
class TAlbumSpread;
class TPageThumbnailCache;

// Inserts a new empty spread at AAt clamped to 0..N; returns the position used.
int SpreadStructInsertBlank(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AAt);
// Inserts ASpread (the project owns it again) at AAt clamped to 0..N; it has
// no thumbnail until one is built. Returns the position used.
int SpreadStructReinsert(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AAt,
                         std::unique_ptr<TAlbumSpread> ASpread);
// Takes the spread at AIdx out of the project and hands it to the caller;
// null, with nothing changed, for an index outside the list or for the only
// spread (an album keeps at least one).
std::unique_ptr<TAlbumSpread> SpreadStructRemove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AIdx);

// The old index of every new index after the spread at S was taken out and
// put in at T (N spreads).
std::vector<int> SpreadMoveIndexMap(int N, int S, int T);
// Moves the spread at S to T; false, with nothing changed, unless both are
// valid and different.
bool SpreadStructMove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int S, int T);
