#pragma once
// Lays out the active children of its object in a grid of equal cells, in sibling order, filling
// rows from the top-left; every frame, or at once through Rebuild().
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Alignment.h"

namespace engine {

class GridLayout : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    // Where the block of cells sits when it is smaller than the rectangle.
    Alignment childAlignment = Alignment::UpperLeft;
    // Also gives each child the cell's size.
    bool sizeChildren = true;

    // Places the children now (each frame happens on its own, after the updates).
    void Rebuild();
    // Columns for a number of active children under the current constraint.
    int Columns(int childCount) const;

protected:
    void OnEnable() override { Rebuild(); }
    void LateUpdate() override { Rebuild(); }
};

}  // namespace engine
