#pragma once
// Independent pieces of work spread over the cores: AWork(i) for every i in
// 0..ACount-1, taken in order by the calling thread and up to one helper per
// further core, and back when all are done. AWork must not throw and must
// touch nothing another index touches. A helper that cannot be started
// leaves its share to the others.

#include <functional>

void ParallelFor(int ACount, const std::function<void(int AIndex)>& AWork);
