#pragma once

#include <nlohmann/json.hpp>

#include <vector>

class BoardDataArray;
class BoardMessageSwapResponsePacket;

/// The JSON shapes orbit-board answers with.
namespace board_json {

/// 7 arrays, row 0 (the bottom row) first, of the cells' types; null for a missing entry.
nlohmann::json Types(const BoardDataArray& board);
/// The same layout with object ids, -1 for an empty cell.
nlohmann::json Objects(const BoardDataArray& board);
nlohmann::json Vertices(const BoardDataArray& board);
/// {"steps", "indirect", "boardIndex", "board"} of one packet.
nlohmann::json Packet(const BoardMessageSwapResponsePacket& packet);
nlohmann::json Packets(const std::vector<BoardMessageSwapResponsePacket>& packets);

} // namespace board_json
