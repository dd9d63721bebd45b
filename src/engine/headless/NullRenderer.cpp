/*
 * Counts non-empty batches as draw calls and every three indices as a triangle, drawing nothing.
 */
#include "engine/headless/NullRenderer.h"

namespace engine {

void NullRenderer::Draw(const DrawList& list) {
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.indexCount > 0) {
            ++mStats.drawCalls;
            mStats.triangles += batch.indexCount / 3;
        }
    }
}

} // namespace engine
