list(APPEND ORBIT_ENGINE_SOURCES
    engine/fx/ParticleEmitter.cpp
    engine/fx/ParticlePool.cpp
    engine/fx/ParticleSystem.cpp
)
