list(APPEND ORBIT_ENGINE_SOURCES
    engine/ui/UIGeometry.cpp
    engine/ui/Graphic.cpp
    engine/ui/CanvasGroup.cpp
    engine/ui/RectMask.cpp
    engine/ui/Image.cpp
    engine/ui/Text.cpp
    engine/ui/Selectable.cpp
    engine/ui/Button.cpp
    engine/ui/Toggle.cpp
    engine/ui/SpriteRenderer.cpp
    engine/ui/LayoutGroup.cpp
    engine/ui/PointerCollider.cpp
    engine/ui/EventSystem.cpp
)
