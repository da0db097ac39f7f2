#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"
#include "render/input.h"
#include "render/semantics.h"

namespace brisk {

class Canvas;
class ViewTree;

/// A box on screen: it is laid out within constraints, paints itself and its children, and answers hit
/// tests. Render views create nodes; their elements own them and hand them to the parent node in order.
class Node {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  Node* parent() const { return _parent; }
  const std::vector<Node*>& children() const { return _children; }
  /// Replaces the children, in paint order. Ownership stays with the elements.
  void setChildren(std::vector<Node*> children);
  /// The view tree this node is attached to, or nullptr.
  ViewTree* tree() const;

  // Layout. Sizes and offsets are in logical pixels.

  /// Lays the node out; does nothing when it is clean and the constraints are the same as last time.
  void layout(const Constraints& constraints);
  const Constraints& constraints() const { return _constraints; }
  Size size() const { return _size; }
  /// Position of the top-left corner in the parent's coordinates. Parents set it during layout.
  Point offset() const { return _offset; }
  void setOffset(Point offset);
  Point globalOffset() const;
  void invalidateLayout();
  bool needsLayout() const { return _needsLayout; }

  // Painting.

  /// Asks for this node's area, before and after the change, to be painted at the next frame.
  void invalidatePaint();
  /// Paints the node and its children with the top-left corner at `origin` (logical pixels). Given
  /// `coveringNode` (a node of this subtree whose coversWhatIsBelow() holds for the clip), nothing painted
  /// before its own paintSelf() is painted.
  void paint(Canvas& canvas, Point origin, const Node* coveringNode = nullptr);
  /// The area this node paints, in its own coordinates. Larger than the box for shadows and overlays.
  virtual Rect paintBounds() const { return {0, 0, _size.width, _size.height}; }
  /// True when paintSelf() at `origin`, clipped to exactly `clip`, sets every pixel there to what painting
  /// everything before it would have left, and then itself (it keeps a copy, see KeptPixels): what lies
  /// below it need not be painted for that clip.
  virtual bool coversWhatIsBelow(const Rect& clip, Point origin) const {
    (void)clip, (void)origin;
    return false;
  }

  // Input.

  /// Appends the nodes under `local` (own coordinates), deepest first.
  void hitTest(Point local, std::vector<Node*>& path);
  /// True for nodes that take pointer events; the deepest one under a press captures the pointer.
  virtual bool handlesPointer() const { return false; }
  virtual void handlePointer(const PointerEvent& event, Point local) { (void)event, (void)local; }
  /// True for nodes that watch presses on them (down, moves, up) without taking the pointer.
  virtual bool observesPointer() const { return false; }
  virtual void observePointer(const PointerEvent& event, Point local) { (void)event, (void)local; }
  virtual bool wantsHover() const { return false; }
  virtual void setHovered(bool hovered) { (void)hovered; }
  virtual bool focusable() const { return false; }
  /// Whether the node shows that it has keyboard focus: it has it, and the keyboard has been used since
  /// the last pointer press, as Material shows focus to keyboard users only.
  virtual void setFocusShown(bool shown) { (void)shown; }
  /// Returns true when the key was used.
  virtual bool handleKey(const KeyEvent& event) {
    (void)event;
    return false;
  }

  // Semantics: what the node is and what it is called, for tooltips and accessibility.
  const std::string& semanticLabel() const { return _semanticLabel; }
  SemanticRole semanticRole() const { return _semanticRole; }
  const SemanticTraits& semanticTraits() const { return _semanticTraits; }
  /// Sets role, label and traits. Call it while building (from a view's createNode or updateNode), so that
  /// screen readers hear of the change after the frame.
  void setSemantics(std::string label, SemanticRole role, SemanticTraits traits = {});
  /// This node's id in the semantics tree, given on first use and unique for the process's lifetime.
  SemanticsId semanticsId() const;
  /// False for a control that takes no input now.
  virtual bool semanticEnabled() const { return true; }
  virtual bool supportsAction(SemanticAction action) const {
    (void)action;
    return false;
  }
  /// Does what `action` means, the way the user's own input would (a press: as a tap or Enter).
  virtual void performAction(SemanticAction action) { (void)action; }

 protected:
  /// Sizes the node within `constraints` and places the children. By default the children get the
  /// same constraints, sit at the origin, and the node is as large as the largest of them.
  virtual Size computeLayout(const Constraints& constraints);
  virtual void paintSelf(Canvas& canvas, Point origin) { (void)canvas, (void)origin; }
  /// Paints above the children (focus rings, overlays).
  virtual void paintOver(Canvas& canvas, Point origin) { (void)canvas, (void)origin; }
  virtual bool hitTestSelf(Point local) const {
    return Rect{0, 0, _size.width, _size.height}.contains(local);
  }
  double devicePixelRatio() const;

 private:
  friend class ViewTree;

  // `skipping`: the covering node while it has not been reached yet, else nullptr.
  void paintSkipping(Canvas& canvas, Point origin, const Rect& clip, const Node*& skipping);

  Node* _parent = nullptr;
  ViewTree* _tree = nullptr;  // set on the root only
  std::vector<Node*> _children;
  Constraints _constraints{-1, -1, -1, -1};
  Size _size;
  Point _offset;
  Rect _paintedRect;  // window coordinates, as of the last frame
  bool _needsLayout = true;
  bool _needsPaint = true;
  // Some node below needs painting: the frame looks into this subtree, and skips the others.
  bool _descendantNeedsPaint = false;
  std::string _semanticLabel;
  SemanticRole _semanticRole = SemanticRole::none;
  SemanticTraits _semanticTraits;
  mutable SemanticsId _semanticsId = 0;  // 0 until first asked for
};

}  // namespace brisk
