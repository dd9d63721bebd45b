/*
 * Divides a container into equal cells and moves, names and sizes one element per cell, recording
 * each resting position and piece. Init sets the counts and tables, and AddAll then fills them
 * from a row-by-row list. Padding set between the two calls shrinks the cells.
 */
#include "ui/OrbitGrid.h"

#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "presentation/Piece.h"
#include "ui/NumberText.h"
#include "ui/OrbitUIElement.h"
#include "ui/UIUtils.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace OrbitUI {

OrbitGrid::OrbitGrid() = default;
OrbitGrid::~OrbitGrid() = default;

// The counts are checked before any field changes, so a refused call leaves the previous grid
// intact. A successful one resets the padding, so SetPadding has to come after it.
void OrbitGrid::Init(int rows_, int columns_, engine::RectTransform* container_) {
    // Counts may come from a layout file: twice the cell count must still be an int.
    if (rows_ <= 0 || columns_ <= 0 || static_cast<long long>(rows_) * columns_ > INT_MAX / 2) {
        throw std::invalid_argument("grid size refused: " + std::to_string(rows_) + " x " +
                                    std::to_string(columns_));
    }
    rows = rows_;
    columns = columns_;
    container = container_;
    padding = OrbitPadding{};
    // A grid of 7 rows and 5 columns gets 70 IDs, twice its 35 cells.
    maximumPieces = 2 * rows * columns;
    pieces.assign(rows, std::vector<Piece*>(columns, nullptr));
    piecesJumpTable.assign(maximumPieces, nullptr);
    piecesOffGrid.clear();
}

void OrbitGrid::AddAll(std::span<OrbitUIElement* const> elements) {
    const long long cells = static_cast<long long>(rows) * columns;
    if (rows <= 0 || columns <= 0 || static_cast<long long>(elements.size()) != cells) {
        throw std::invalid_argument("grid size mismatch when adding pieces " +
                                    std::to_string(cells));
    }
    // The counts are public fields, so the table is rebuilt if its row count no longer matches
    // them.
    if (pieces.size() != static_cast<size_t>(rows)) {
        pieces.assign(rows, std::vector<Piece*>(columns, nullptr));
    }
    finalLocation.assign(rows, std::vector<engine::Vector3>(columns));
    const engine::Vector2 size = container ? container->Size() : engine::Vector2{};
    // A container 110 wide with left and right margins of 5 leaves 100, so 5 columns are 20 wide
    // each.
    cellWidth = (size.x - static_cast<float>(padding.left + padding.right)) / columns;
    cellHeight = (size.y - static_cast<float>(padding.top + padding.bottom)) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Row-major order: with 5 columns, row 1 and column 2 read element 7, which is then
            // named "1,2".
            OrbitUIElement* piece = elements[r * columns + c];
            const engine::Vector3 position{cellWidth * c, cellHeight * r, 0};
            finalLocation[r][c] = position;
            // An element that is not a Piece leaves null in the cell table but is still placed and
            // sized below; a null element only gets its resting position recorded.
            pieces[r][c] = dynamic_cast<Piece*>(piece);
            if (!piece) {
                continue;
            }
            piece->id = std::to_string(r) + "," + std::to_string(c);
            piece->GetTransform().SetLocalPosition(position);
            engine::DebugLog::Log("SETTING BOARD ITEM: " + piece->GetObject().Name() + " POS: " +
                                  NumberText(position.x) + ", " + NumberText(position.y));
            if (engine::RectTransform* rect = piece->GetRectTransform()) {
                UIUtils::SetWidth(*rect, cellWidth);
                UIUtils::SetHeight(*rect, cellHeight);
            }
        }
    }
    while (static_cast<long long>(piecesOffGrid.size()) < maximumPieces - cells) {
        auto placeholder = std::make_unique<Piece>();
        placeholder->objectID = -1;
        piecesOffGrid.push_back(std::move(placeholder));
    }
}

} // namespace OrbitUI
