/*
 * Measures UI children and places them in rows, columns or grids, and sizes an element to its own
 * content. Work is split by axis, 0 for horizontal and 1 for vertical: a calculation step stores
 * minimum, preferred and flexible totals, and a placement step then sets the children. Rows and
 * columns read those stored totals when placing, so calculation must come first for each axis.
 * Grids need the final width before their vertical calculation. LayoutUtility supplies the sizes
 * from components on each object, and the LayoutInputs methods hash the settings that shape the
 * result.
 */
#include "Engine/UI/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "LayoutDirty.h"

namespace Engine::UI {

namespace {

float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Picks the value from the highest-priority element that has one; between equal priorities the
// larger value wins. With 100 at priority 0 and 40 at priority 1 the result is 40, but if the
// second gives -1 the result stays 100. A null rect yields 0, not defaultValue.
template <class Get> float GetLayoutProperty(const RectTransform* rect, Get get, float defaultValue) {
    if (!rect) return 0;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& slot : rect->GetGameObject()->ComponentSlots()) {
        const Component* c = slot.component.get();
        auto* element = dynamic_cast<const ILayoutElement*>(c);
        // An empty slot casts to a null element, so this test must come before c is dereferenced.
        if (!element || !c->IsAlive()) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->IsEnabled()) continue;
        int priority = element->LayoutPriority();
        if (priority < maxPriority) continue;
        float prop = get(*element);
        // A negative value means the element has no say. Skipping it before maxPriority is raised
        // lets lower priorities still count.
        if (prop < 0) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// The preferred size never falls below the minimum, even when the two come from different
// components.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return std::max(GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0),
                        GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0));
    return std::max(GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// ---------------------------------------------------------------- layout group

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    // Refilled in place: a pass asks nothing of the heap once the list has grown to size.
    std::vector<RectTransform*>& out = _rectChildren.items;
    // The list belongs to the group, so another call overwrites what an earlier returned reference
    // shows. Finish with one result before asking again.
    out.clear();
    for (auto* child : GetTransform()->Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        GameObject* object = child->GetGameObject();
        if (!rect || !object->IsAlive() || !object->ActiveInHierarchy()) continue;
        bool ignored = false;
        for (const auto& slot : object->ComponentSlots()) {
            auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(slot.component.get());
            auto* b = dynamic_cast<const Behaviour*>(slot.component.get());
            // One enabled ignorer is enough to leave the child out, whatever the object's other
            // components say.
            if (ignorer && (!b || b->IsEnabled()) && ignorer->IgnoreLayout()) ignored = true;
        }
        if (!ignored) out.push_back(rect);
    }
    return out;
}

// The totals passed in already include padding, which SetChildrenAlongAxis relies on when it
// compares them with the full size.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
}

// Places a block of content by sharing out the unused space. With width 200, padding 10 left and
// 20 right, content 110 and an alignment of 0.5, the surplus is 60 and the offset is 10 + 30 = 40.
// Content that is too large makes the surplus negative, and at 0.5 it then spills over both sides
// equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = At(GetRectTransform()->GetRect().Size(), axis);
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child but keeps its size, passing the current size delta back as the size. Positions
// are insets from the left or top edge, so they grow rightwards and downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         position, At(child->GetSizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         position, size);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // A child whose size isn't controlled reports its current size as both minimum and
        // preferred, so squeezing the group doesn't shrink its cell.
        min = At(child->GetSizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows even though the child itself doesn't.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis crosses the direction of stacking: a column's width or a row's height.
    // Crossing sizes take the largest child; stacking sizes add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    for (auto* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, so the last one is taken off again. Children of 50 and
    // 70 with spacing 10 and padding 20 give 20 + 60 + 80 - 10 = 150. An empty group has no gap to
    // remove.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Summed or largest minimums can't be allowed to exceed the preferred total, because placement
    // interpolates from one to the other.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = At(GetRectTransform()->GetRect().Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    // In turn, or from the last child when the arrangement is reversed.
    auto inOrder = [&](size_t i) { return children[reverseArrangement ? children.size() - 1 - i : i]; };
    float padded = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    if (alongOtherAxis) {
        float innerSize = size - padded;
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform* child = inOrder(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Fit the child to the inner size, but not below its minimum, nor above its preferred
            // size unless it is flexible. With inner size 180, minimum 50 and preferred 100 it
            // gets 100, or 180 if flexible; with inner size 30 it gets 50 and overflows. The inner
            // max keeps the upper bound from dropping below the lower one, which std::clamp
            // requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside the space worked out for it.
                float offsetInCell = (required - At(child->GetSizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - _totalPreferred[axis];
    if (surplus > 0) {
        // With nothing flexible the spare space shifts the whole run by its alignment. Padding is
        // subtracted in the call because GetStartOffset adds it back.
        if (_totalFlexible[axis] == 0)
            pos = GetStartOffset(axis, _totalPreferred[axis] - padded);
        else if (_totalFlexible[axis] > 0)
            flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0;
    // Between minimum and preferred totals, all children grow by the same fraction. With totals
    // 100 and 200 and a size of 150 the fraction is 0.5, so a child ranging from 20 to 60 gets 40.
    // Equal totals would divide by zero, hence the check.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = Mathf::Clamp01((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]));
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = inOrder(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - At(child->GetSizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advance by the cell's size, not the child's own, so that an uncontrolled child doesn't
        // pull its neighbours out of place.
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int count = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Round up so that a part-filled column counts: 7 children in 3 rows need 3 columns. The
        // small subtraction keeps a float error just above a whole number from adding one.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        // Aim for a roughly square grid: 10 children prefer 4 columns, while the minimum stays at
        // one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float h = static_cast<float>(padding.Horizontal());
    // Each column brings a gap, and the extra one is taken off: 3 columns of 100 with spacing 10
    // take 320 plus padding. The flexible total of -1 is the negative value that GetLayoutProperty
    // treats as no answer.
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          h + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // This reads the current width, so horizontal placement has to be finished first or the
        // rows are counted for the wrong width.
        float width = GetRectTransform()->GetRect().width;
        int cellCountX =
            std::max(1, static_cast<int>(std::floor(
                            (width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                            (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    float minSpace = static_cast<float>(padding.Vertical()) +
                     (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes now; positions with the vertical pass, once the width is known.
        for (auto* child : children) {
            // Both anchors go to the parent's top left corner, so the size delta set next is the
            // cell's full size.
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    // The clamps below use count as an upper bound with 1 as the lower, so they need at least one
    // child.
    if (count == 0) return;
    Rect rect = GetRectTransform()->GetRect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // Whole-number division rounded up: 7 children in 3 columns give 2 full rows and one more
        // for the remainder.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, float cell, float gap) {
            // Cells that take up no space fit without limit; the clamps below bring the number
            // back to what the children need.
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(rect.width - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
        cellCountY = fit(rect.height - static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
    }
    // Odd startCorner values fill from the right, and values 2 and 3 fill from the bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Count the cells in use rather than those that fit, so that 2 children in a grid 5 wide
        // are aligned as a block of 2.
        actualX = std::clamp(cellCountX, 1, count);
        // A fixed row count reserves its rows even if fewer are filled: 4 children with 3 rows
        // make 2 columns and fill 2 rows, but space for 3 is kept.
        actualY = constraint == Constraint::FixedRowCount
                      ? std::min(cellCountY, count)
                      : std::clamp(cellCountY, 1,
                                   static_cast<int>(std::ceil(static_cast<float>(count) /
                                                              static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = constraint == Constraint::FixedColumnCount
                      ? std::min(cellCountX, count)
                      : std::clamp(cellCountX, 1,
                                   static_cast<int>(std::ceil(static_cast<float>(count) /
                                                              static_cast<float>(cellsPerMainAxis))));
    }
    // Padding is left out here because GetStartOffset adds it.
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirror within the block in use. With 3 columns, child 3 lands at x = 0, y = 1, and
        // filling from the right moves it to x = 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rect = GetRectTransform();
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---------------------------------------------------------------- inputs

namespace {
// Takes a named hash by reference and returns it, so that callers can keep chaining; a temporary
// wouldn't bind to this parameter.
detail::LayoutHash& AddOffset(detail::LayoutHash& h, const RectOffset& o) {
    return h.Add(o.left).Add(o.right).Add(o.top).Add(o.bottom);
}
} // namespace

// A new field that affects layout has to join this chain, or changing it leaves the hash the same.
uint64_t LayoutElement::LayoutInputs() const {
    return detail::LayoutHash()
        .Add(ignoreLayout)
        .Add(minWidth)
        .Add(minHeight)
        .Add(preferredWidth)
        .Add(preferredHeight)
        .Add(flexibleWidth)
        .Add(flexibleHeight)
        .Add(layoutPriority)
        .Value();
}

uint64_t LayoutGroup::LayoutInputs() const {
    detail::LayoutHash h;
    return AddOffset(h, padding).Add(static_cast<int>(childAlignment)).Value();
}

// Starts from the base hash, so padding and alignment changes show up here as well.
uint64_t HorizontalOrVerticalLayoutGroup::LayoutInputs() const {
    return detail::LayoutHash()
        .Add(LayoutGroup::LayoutInputs())
        .Add(spacing)
        .Add(childForceExpandWidth)
        .Add(childForceExpandHeight)
        .Add(childControlWidth)
        .Add(childControlHeight)
        .Add(reverseArrangement)
        .Value();
}

// Covers the settings alone; the number of children and the rect's size also shape the grid but
// aren't part of this value.
uint64_t GridLayoutGroup::LayoutInputs() const {
    return detail::LayoutHash()
        .Add(LayoutGroup::LayoutInputs())
        .Add(cellSize.x)
        .Add(cellSize.y)
        .Add(spacing.x)
        .Add(spacing.y)
        .Add(static_cast<int>(startCorner))
        .Add(static_cast<int>(startAxis))
        .Add(static_cast<int>(constraint))
        .Add(constraintCount)
        .Value();
}

uint64_t ContentSizeFitter::LayoutInputs() const {
    return detail::LayoutHash()
        .Add(static_cast<int>(horizontalFit))
        .Add(static_cast<int>(verticalFit))
        .Value();
}

} // namespace Engine::UI
