#pragma once
// Independent pieces of work spread over the cores: AWork(i) for every i in
// 0..ACount-1, taken in order by the calling thread and up to one helper per
// further core, and back when all are done. The helper threads are started
// once and kept; a helper busy with another call leaves its share to the
// others, the caller included. AWork must not throw and must touch nothing
// another index touches; it may itself call ParallelFor.

#include <functional>

void ParallelFor(int ACount, const std::function<void(int AIndex)>& AWork);
