list(APPEND ORBIT_ENGINE_SOURCES
    engine/render/Bitmap.cpp
    engine/render/DrawList.cpp
    engine/render/GreyOverlay.cpp
    engine/render/Painter.cpp
    engine/render/Renderer.cpp
    engine/render/Sprite.cpp
    engine/render/SpriteAtlas.cpp
    engine/render/TextCache.cpp
    engine/render/Texture.cpp
)
