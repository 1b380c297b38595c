#pragma once

// Library code on the drawing path (seen with the system's Qt and C library)
// can leave the upper halves of the AVX registers in use; until they are
// cleared, every SSE instruction that follows runs many times slower, the
// chart's math and the painter's own included. Clearing them costs nothing,
// so the chart does it before each of its math and drawing steps.
void clearUpperVectorState();
