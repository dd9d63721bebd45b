/*
 * Replays a finished draw list through bare SDL, as a baseline for the engine's own drawing. The
 * constructor does the preparation: it merges the list's batches into one mesh per texture, opens
 * a hidden window and uploads the textures. Frame then only clears, draws each mesh and presents.
 * Check Ok() before calling Frame, since creating the renderer can fail.
 */
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace benchbare {

/// The same quads as an engine frame, drawn with one SDL_RenderGeometry call per texture and
/// nothing else: no scene, no update, no draw list. Each call gets only its texture's vertices.
/// Its own hidden window.
class BareQuadPass {
public:
    explicit BareQuadPass(const engine::DrawList& list) {
        for (const engine::DrawBatch& batch : list.Batches()) {
            // A null texture is a key like any other, so untextured batches share one mesh.
            Mesh& mesh = mByTexture[batch.texture.get()];
            // Batch indices count from the batch's own first vertex, so they are shifted by what
            // the mesh already holds: after 8 vertices, index 2 becomes 10.
            const int base = static_cast<int>(mesh.vertices.size());
            // Relies on the engine's vertex having the same memory layout as SDL_Vertex.
            const auto* first =
                reinterpret_cast<const SDL_Vertex*>(list.Vertices().data()) + batch.firstVertex;
            mesh.vertices.insert(mesh.vertices.end(), first, first + batch.vertexCount);
            for (int i = 0; i < batch.indexCount; ++i) {
                mesh.indices.push_back(base + list.Indices()[batch.firstIndex + i]);
            }
            // The maps are keyed by raw pointers; holding a share keeps those textures alive even
            // if the list goes away.
            mKeep.push_back(batch.texture);
        }
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        mWindow = SDL_CreateWindow("bare", 0, 0, list.OutputWidth(), list.OutputHeight(),
                                   SDL_WINDOW_HIDDEN);
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        for (const auto& [texture, mesh] : mByTexture) {
            SDL_Texture* t = nullptr;
            // A null SDL texture is valid for SDL_RenderGeometry, which then draws with the vertex
            // colours alone.
            if (texture != nullptr) {
                t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                      texture->Width(), texture->Height());
                SDL_UpdateTexture(t, nullptr, texture->Pixels().Bytes().data(),
                                  texture->Width() * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                // Sampled as the engine samples it, so both loops ask the same of the driver.
                SDL_SetTextureScaleMode(t, texture->Smooth() ? SDL_ScaleModeLinear
                                                             : SDL_ScaleModeNearest);
            }
            mNative[texture] = t;
        }
    }
    ~BareQuadPass() {
        // Textures belong to the renderer and the renderer to the window, so they are destroyed in
        // that order.
        for (auto& [texture, t] : mNative) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
        SDL_DestroyRenderer(mRenderer);
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return mRenderer != nullptr; }
    int DrawCalls() const { return static_cast<int>(mByTexture.size()); }
    size_t Quads() const {
        size_t indices = 0;
        for (const auto& [texture, mesh] : mByTexture) {
            indices += mesh.indices.size();
        }
        // A quad is two triangles, six indices: 1200 indices make 200 quads.
        return indices / 6;
    }

    void Frame() {
        SDL_SetRenderDrawColor(mRenderer, 25, 25, 48, 255);
        SDL_RenderClear(mRenderer);
        // Meshes are drawn in the map's key order, not the list's, so overlapping quads may stack
        // differently from the engine's frame.
        for (const auto& [texture, mesh] : mByTexture) {
            SDL_RenderGeometry(mRenderer, mNative[texture], mesh.vertices.data(),
                               static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                               static_cast<int>(mesh.indices.size()));
        }
        // The same wait for the offscreen driver the engine takes, or its frames pile up.
        if (++mFrames % engine::SdlRenderer::OFFSCREEN_SYNC_FRAMES == 0) {
            uint8_t pixel[4];
            const SDL_Rect one{0, 0, 1, 1};
            // Reading back a single pixel forces the queued drawing to be finished first; its
            // value is not used.
            SDL_RenderReadPixels(mRenderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
        }
        SDL_RenderPresent(mRenderer);
    }

private:
    struct Mesh {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::map<const engine::Texture*, Mesh> mByTexture;
    std::map<const engine::Texture*, SDL_Texture*> mNative;
    std::vector<std::shared_ptr<engine::Texture>> mKeep;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    long mFrames = 0;
};

} // namespace benchbare
