list(APPEND ORBIT_ENGINE_SOURCES
    engine/render/Bitmap.cpp
    engine/render/DrawList.cpp
    engine/render/Renderer.cpp
    engine/render/Sprite.cpp
    engine/render/TextCache.cpp
    engine/render/Texture.cpp
)
