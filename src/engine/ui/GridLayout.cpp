/*
 * Places the active children in equal cells. Rebuild collects them, asks Columns for the row
 * length, aligns the whole block inside the padded rectangle and then sets each child's local
 * position from its index.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

int GridLayout::Columns(int childCount) const {
    // At least 1, because the row case divides by it.
    const int count = std::max(constraintCount, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        // Rounds up: 7 children in 3 rows need 3 columns.
        case Constraint::FixedRowCount: return std::max(1, (childCount + count - 1) / count);
        case Constraint::Flexible: break;
    }
    const float width = GetTransform().Size().x - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return std::max(childCount, 1);
    // The last cell has no spacing after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps float rounding from
    // losing a column that just fits.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)));
}

void GridLayout::Rebuild() {
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i)
        if (SceneObject* c = Owner().Child(i); c->ActiveSelf()) children.push_back(c);
    if (children.empty()) return;

    const int n = static_cast<int>(children.size());
    // No more columns than children, so alignment works with the width really occupied.
    const int columns = std::min(Columns(n), n);
    const int rows = (n + columns - 1) / columns;
    const Transform& t = GetTransform();
    // The rectangle in this object's local units, relative to its pivot point.
    const Vec2 size = t.Size();
    const Vec2 min{-size.x * t.Pivot().x, -size.y * t.Pivot().y};
    const Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float left = min.x + padding.left + (innerW - block.x) * HorizontalFactor(childAlignment);
    // Y grows upwards, so the free height is taken off the top edge: none of it for upper
    // alignment, half for middle, all for lower.
    const float top = min.y + size.y - padding.top - (innerH - block.y) * (1.0f - VerticalFactor(childAlignment));

    for (int i = 0; i < n; ++i) {
        Transform& ct = children[static_cast<std::size_t>(i)]->GetTransform();
        if (sizeChildren) ct.SetSize(cellSize);
        const int col = i % columns;
        const int row = i / columns;
        const float cellLeft = left + col * (cellSize.x + spacing.x);
        const float cellBottom = top - row * (cellSize.y + spacing.y) - cellSize.y;
        // Read after the possible resize, which makes the centring offset below zero.
        const Vec2 s = ct.Size();
        const Vec3 lp = ct.LocalPosition();
        // The child's pivot point at the same place inside the cell as inside the child.
        ct.SetLocalPosition({cellLeft + (cellSize.x - s.x) * 0.5f + s.x * ct.Pivot().x,
                             cellBottom + (cellSize.y - s.y) * 0.5f + s.y * ct.Pivot().y, lp.z});
    }
}

}  // namespace engine
