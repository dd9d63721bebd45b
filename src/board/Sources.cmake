set(ORBIT_BOARD_SOURCES
    board/BoardData.cpp
    board/BoardDataUtils.cpp
    board/BoardMechanic.cpp
    board/GameConverter.cpp
    board/BoardMessageSwapResponsePacket.cpp
)
