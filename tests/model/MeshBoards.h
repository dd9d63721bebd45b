/*
 * Builds MatchingMesh boards from text drawings, draws them back as text, and recounts a mesh's
 * bookkeeping from scratch. A test usually starts at MeshOf, which sizes a mesh with EmptyMesh and
 * fills it with Place, then changes the mesh and compares Draw or Inconsistencies with what it
 * expects. Piece types are the numbers 0 to 8, and TypeOf and CharOf must agree on their letters,
 * or a drawing would not come back as it went in.
 */
#pragma once

// Small boards drawn in text for the matching tests: rows are written top row first, one
// character per cell: Y B R G E C (the six colours), W M K (the boss specials), '.' empty.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matching/MatchingMesh.h"

namespace meshboards {

// The numbers are the positions of the letters in the CHARS string of CharOf, so a new letter has
// to go into both at the same place. Any other character gives NONE, which Place treats as a cell
// to leave empty.
inline int32_t TypeOf(char c) {
    switch (c) {
    case 'Y':
        return 0;
    case 'B':
        return 1;
    case 'R':
        return 2;
    case 'G':
        return 3;
    case 'E':
        return 4;
    case 'C':
        return 5;
    case 'W':
        return 6;
    case 'M':
        return 7;
    case 'K':
        return 8;
    default:
        return MatchingMesh::NONE;
    }
}

inline char CharOf(int32_t type) {
    static constexpr std::string_view CHARS = "YBRGECWMK";
    // A type outside 0 to 8 must not index the string. It is drawn as '.', so in a drawing an
    // untyped object looks the same as an empty cell.
    return type >= 0 && type < 9 ? CHARS[static_cast<size_t>(type)] : '.';
}

/// A fresh 7 x 7 mesh with 98 untyped objects and no piece placed.
inline std::unique_ptr<MatchingMesh> EmptyMesh(int32_t rows = 7, int32_t columns = 7) {
    // The sizes are set before the vertices and the objects are created. There are twice as many
    // objects as cells, 2 * 7 * 7 = 98 by default, so each vertex number is also the number of an
    // object, which Place relies on.
    auto mesh = std::make_unique<MatchingMesh>();
    mesh->SetSize(rows, columns);
    mesh->InitializeVertices();
    mesh->SetObjectCount(2 * rows * columns);
    mesh->InitializeObjects();
    return mesh;
}

/// Places the drawn pieces; the piece on vertex v is object v, so tests can name objects.
inline void Place(MatchingMesh& mesh, const std::vector<std::string>& rowsTopFirst) {
    int32_t rows = static_cast<int32_t>(rowsTopFirst.size());
    for (int32_t line = 0; line < rows; ++line) {
        int32_t row = rows - 1 - line;
        const std::string& text = rowsTopFirst[static_cast<size_t>(line)];
        for (int32_t column = 0; column < static_cast<int32_t>(text.size()); ++column) {
            int32_t type = TypeOf(text[static_cast<size_t>(column)]);
            int32_t vertex = mesh.toVertexID(row, column);
            if (type == MatchingMesh::NONE || vertex == MatchingMesh::NONE) {
                continue;
            }
            // The type goes in before the insertion, so the object is not on the board untyped at
            // any moment.
            mesh.SetObjectType(vertex, type);
            mesh.InsertObjectAtVertex(vertex, vertex);
        }
    }
}

inline std::unique_ptr<MatchingMesh> MeshOf(const std::vector<std::string>& rowsTopFirst) {
    auto mesh = EmptyMesh();
    Place(*mesh, rowsTopFirst);
    return mesh;
}

/// The board drawn back, top row first.
inline std::vector<std::string> Draw(const MatchingMesh& mesh) {
    std::vector<std::string> rows;
    for (int32_t row = mesh.rowCount - 1; row >= 0; --row) {
        std::string text;
        for (int32_t column = 0; column < mesh.columnCount; ++column) {
            int32_t object = mesh.matchingVertices[mesh.toVertexID(row, column)].objectID;
            // The object number is checked before it is used as an index, because an empty vertex
            // holds NONE.
            text += mesh.validObjectID(object) ? CharOf(mesh.matchingObjects[object].type) : '.';
        }
        rows.push_back(text);
    }
    return rows;
}

/// Every way the mesh's bookkeeping can disagree with a recount from scratch; empty when sound.
inline std::vector<std::string> Inconsistencies(const MatchingMesh& mesh) {
    std::vector<std::string> faults;
    int32_t occupied = 0;
    int32_t placed = 0;
    // One bit per vertex for each type: a piece of type 2 on vertex 10 sets bit 10 of typeBits[2].
    // Vertex numbers must stay below 64; a 7 x 7 board uses bits 0 to 48.
    uint64_t typeBits[9] = {};
    for (const auto& vertex : mesh.matchingVertices) {
        int32_t object = vertex.objectID;
        if (object == MatchingMesh::NONE) {
            // An empty vertex must have its counts cleared, not left over from the piece that was
            // on it.
            if (vertex.matchCount != MatchingMesh::CLEAR_MATCH_COUNT) {
                faults.push_back("empty vertex " + std::to_string(vertex.id) + " has counts");
            }
            continue;
        }
        ++occupied;
        // The validity test comes first, since the second half indexes with the object number.
        // After a broken link the recount is skipped for this vertex, as its runs would be
        // measured from the wrong object.
        if (!mesh.validObjectID(object) || mesh.matchingObjects[object].vertexID != vertex.id) {
            faults.push_back("vertex " + std::to_string(vertex.id) + " link is not mutual");
            continue;
        }
        int32_t type = mesh.matchingObjects[object].type;
        if (type >= 0 && type < 9) {
            typeBits[type] |= uint64_t{1} << vertex.id;
        }
        for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
            // Walks from the vertex in one direction and counts matching neighbours up to the
            // first other piece or the edge. The piece itself is not counted: in a row YYYB the
            // first Y has 2 towards the others, and the B has 0 towards the Ys.
            int32_t run = 0;
            for (int32_t next = vertex.adjacentID[d]; next != MatchingMesh::NONE;
                 next = mesh.matchingVertices[next].adjacentID[d]) {
                if (!mesh.Match(mesh.matchingVertices[next].objectID, object)) {
                    break;
                }
                ++run;
            }
            if (run != vertex.matchCount[d]) {
                faults.push_back("vertex " + std::to_string(vertex.id) + " " +
                                 std::string(MatchingMesh::DIRECTION_NAME[d]) + " count " +
                                 std::to_string(vertex.matchCount[d]) + " should be " +
                                 std::to_string(run));
            }
        }
    }
    // The same links seen from the objects' side. This finds an object that claims a vertex which
    // holds another object or none, and the pass over the vertices cannot reach such an object.
    for (const auto& object : mesh.matchingObjects) {
        if (object.vertexID == MatchingMesh::NONE) {
            continue;
        }
        ++placed;
        if (!mesh.validVertexID(object.vertexID) ||
            mesh.matchingVertices[object.vertexID].objectID != object.id) {
            faults.push_back("object " + std::to_string(object.id) + " link is not mutual");
        }
    }
    // Both halves of each pair are compared. With three pieces on a 7 x 7 board the vertex
    // counters must be 3 and 46, and the object counters 3 and 95.
    if (occupied != mesh.vertexCountOccupied ||
        mesh.vertexCount - occupied != mesh.vertexCountUnoccupied) {
        faults.push_back("vertex counters are off");
    }
    if (placed != mesh.objectCountPlaced || mesh.objectCount - placed != mesh.objectCountUnplaced) {
        faults.push_back("object counters are off");
    }
    for (int32_t t = 0; t < 9; ++t) {
        if (mesh.mPattern.mBitType[static_cast<size_t>(t)] != typeBits[t]) {
            faults.push_back("bit board of type " + std::to_string(t) + " differs");
        }
    }
    // Only an overlap is a fault; an empty vertex that is not marked here is accepted.
    if ((mesh.mPattern.mBitNone & mesh.OccupiedBits()) != 0) {
        faults.push_back("an occupied vertex is marked vacated");
    }
    return faults;
}

} // namespace meshboards
