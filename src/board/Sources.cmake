set(ORBIT_BOARD_SOURCES
    board/BoardData.cpp
    board/BoardDataUtils.cpp
)
