/*
 * Changes the project's spread list and then calls the thumbnail cache's Remap with the old count
 * N and a map from each new index to its old one, so thumbnails follow their spreads. Insertion
 * maps the new slot to -1, which leaves it without a thumbnail. Insert and remove also update the
 * project's spread count; a move leaves the count as it is.
 */
#include "canvas/USpreadStruct.h"

#include <algorithm>

#include "canvas/UPageThumbnails.h"
#include "model/UAlbumProject.h"

namespace {

// The old index of every new index after one spread was inserted at AAt.
std::vector<int> InsertIndexMap(int N, int AAt) {
  std::vector<int> map(size_t(N) + 1);
  // For N = 3 and AAt = 1 the map has four entries: [0, -1, 1, 2].
  for (int k = 0; k <= N; ++k) map[size_t(k)] = k < AAt ? k : k == AAt ? -1 : k - 1;
  return map;
}

}  // namespace

int SpreadStructReinsert(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AAt,
                         std::unique_ptr<TAlbumSpread> ASpread) {
  auto& spreads = AProject.Spreads();
  const int N = int(spreads.size());
  const int at = std::clamp(AAt, 0, N);
  spreads.insert(spreads.begin() + at, std::move(ASpread));
  AProject.SetSpreadCount(int(spreads.size()));
  AThumbs.Remap(N, InsertIndexMap(N, at));
  return at;
}

int SpreadStructInsertBlank(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AAt) {
  return SpreadStructReinsert(AProject, AThumbs, AAt, std::make_unique<TAlbumSpread>());
}

std::unique_ptr<TAlbumSpread> SpreadStructRemove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int AIdx) {
  auto& spreads = AProject.Spreads();
  const int N = int(spreads.size());
  // With N <= 1 the only spread stays, so an album never becomes empty.
  if (AIdx < 0 || AIdx >= N || N <= 1) return nullptr;
  std::unique_ptr<TAlbumSpread> removed = std::move(spreads[size_t(AIdx)]);
  spreads.erase(spreads.begin() + AIdx);
  AProject.SetSpreadCount(int(spreads.size()));
  std::vector<int> map(size_t(N) - 1);
  // For N = 4 and AIdx = 1 the map is [0, 2, 3].
  for (int k = 0; k < N - 1; ++k) map[size_t(k)] = k < AIdx ? k : k + 1;
  AThumbs.Remap(N, map);
  return removed;
}

std::vector<int> SpreadMoveIndexMap(int N, int S, int T) {
  std::vector<int> map(size_t(std::max(N, 0)));
  for (int k = 0; k < N; ++k) map[size_t(k)] = k;
  // An index outside 0..N-1 leaves the identity map.
  if (S < 0 || T < 0 || S >= N || T >= N) return map;
  if (S < T)
    for (int k = S; k < T; ++k) map[size_t(k)] = k + 1;
  else
    for (int k = T + 1; k <= S; ++k) map[size_t(k)] = k - 1;
  // For N = 4, S = 1 and T = 3 the map is [0, 2, 3, 1].
  map[size_t(T)] = S;
  return map;
}

bool SpreadStructMove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, int S, int T) {
  auto& spreads = AProject.Spreads();
  const int N = int(spreads.size());
  if (S < 0 || T < 0 || S >= N || T >= N || S == T) return false;
  std::unique_ptr<TAlbumSpread> moved = std::move(spreads[size_t(S)]);
  spreads.erase(spreads.begin() + S);
  spreads.insert(spreads.begin() + T, std::move(moved));
  AThumbs.Remap(N, SpreadMoveIndexMap(N, S, T));
  return true;
}
