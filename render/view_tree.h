#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/build_queue.h"
#include "core/color.h"
#include "core/element.h"
#include "core/platform_settings.h"
#include "core/scheduler.h"
#include "render/damage_region.h"
#include "render/input.h"
#include "render/node.h"
#include "render/semantics.h"

namespace brisk {

class Element;
class SemanticsTree;
class Surface;

/// The window's view tree: the root element, its nodes, and the frame that builds, lays out and paints
/// them. Hosts create one per window and feed it input, size changes and platform settings. It is the
/// build queue of its elements, so a build can reach its window through the context.
class ViewTree : public BuildQueue {
 public:
  ViewTree(Scheduler& scheduler, Size logicalSize, double devicePixelRatio = 1.0,
           PlatformSettings settings = {});
  ViewTree(const ViewTree&) = delete;
  ViewTree& operator=(const ViewTree&) = delete;
  ~ViewTree();

  /// The tree that runApplication() hands its view to. The host sets it when it creates its window.
  static ViewTree* current();
  static void setCurrent(ViewTree* tree);
  /// The tree that `context` belongs to.
  static ViewTree& of(BuildContext& context);

  /// Makes `app` the root view and builds it. Replaces any previous root, state included.
  void attach(Child app);
  /// Takes the root view down, disposing of every state.
  void detach();
  bool attached() const { return _root != nullptr; }

  Scheduler& scheduler() const { return _scheduler; }
  Element* rootElement() const { return _root.get(); }
  Node* rootNode() const;

  Size logicalSize() const { return _logicalSize; }
  double devicePixelRatio() const { return _devicePixelRatio; }
  /// The window changed size or moved to a screen of another pixel ratio; everything is repainted.
  void resize(Size logicalSize, double devicePixelRatio);

  const PlatformSettings& platformSettings() const { return _settings; }
  /// Only the views that looked the settings up are rebuilt.
  void setPlatformSettings(PlatformSettings settings);

  /// What shows where no view paints: opaque white unless set (an icon wants transparency).
  void setBackground(Color color);

  /// Asks for a frame through the scheduler. Layout and painting inside a frame ask for nothing more.
  void requestFrame() {
    if (!_drawing) _scheduler.requestFrame();
  }
  /// Runs a frame: tickers, rebuilds, layout, and painting of what changed into `surface`. Returns the
  /// repainted rectangles in device pixels, within the surface (empty when nothing changed); a host
  /// presents those and nothing else.
  const std::vector<PixelRect>& drawFrame(Surface& surface);
  /// The rectangles repainted by the last frame, in logical pixels.
  const DamageRegion& lastDamage() const { return _lastDamage; }
  /// Marks an area of the window, in logical pixels, for repainting at the next frame.
  void addDamage(const Rect& area);
  /// Marks an area where a node itself changed (its paint, or its going away) for repainting at the next
  /// frame; while that frame paints, nodesChangedIn() tells of it.
  void addNodeDamage(const Rect& area);
  /// While a frame paints: whether a node changed in `area` for it, so that what lies there is not what
  /// earlier frames left (a copy kept of it is stale).
  bool nodesChangedIn(const Rect& area) const { return _nodeDamage.intersects(area); }

  void dispatchPointer(const PointerEvent& event);
  void dispatchKey(const KeyEvent& event);
  Node* focusedNode() const { return _focused; }
  /// Moves keyboard focus to `node` (or clears it with nullptr). A window opens with focus on its first
  /// focusable node; focus shows once the keyboard is used, until the next pointer press.
  void setFocus(Node* node);

  const std::string& title() const { return _title; }
  /// Sets the window title; the host is told through onTitleChanged.
  void setTitle(std::string title);
  std::function<void(const std::string&)> onTitleChanged;

  /// Called by a node that is going away, so no event reaches it afterwards.
  void forget(Node& node);

  // Accessibility: the semantics tree, derived only while something listens. Off, it costs nothing.

  /// Starts deriving the semantics tree: at the end of the next frame `listener` gets the whole tree, and
  /// after every later frame that changed it, the new tree with the events that lead there.
  void enableSemantics(SemanticsListener listener);
  void disableSemantics();
  bool semanticsEnabled() const { return _semantics != nullptr; }
  /// The tree as of the last frame; nullptr while semantics are off or before their first frame.
  std::shared_ptr<const SemanticsSnapshot> semantics() const;
  /// Performs `action` on node `id` the way the user's own input would. Returns false when no node has
  /// that id or the node does not offer the action now.
  bool performAction(SemanticsId id, SemanticAction action);
  /// Gives keyboard focus to node `id`; returns false when no node has that id or it cannot take focus.
  bool focusNode(SemanticsId id);
  /// Whether the window has keyboard focus, as the host learns it; screen readers see an active window.
  void setWindowActive(bool active);
  bool windowActive() const { return _windowActive; }

 private:
  Child rootView() const;
  /// Adds the damage of `node`'s subtree and returns what the subtree paints; `remeasure` when an ancestor
  /// changed, so that every node below is measured again.
  Rect collectDamage(Node& node, Point origin, bool remeasure);
  /// The node painted last of those that cover what is below them in `clip`, or nullptr.
  static const Node* coveringNode(const Node& node, Point origin, const Rect& clip);
  void updateHover(const std::vector<Node*>& path);
  void moveFocus(bool backwards);
  /// Keyboard use shows focus, a pointer press hides it again.
  void showFocus(bool shown);
  Node* findNode(SemanticsId id) const;
  /// Something the semantics tree shows changed outside a build or layout; the next frame updates it.
  void semanticsChanged();

  Scheduler& _scheduler;
  Size _logicalSize;
  double _devicePixelRatio;
  PlatformSettings _settings;
  Child _app;
  std::unique_ptr<Element> _root;
  DamageRegion _damage;
  DamageRegion _lastDamage;
  std::vector<PixelRect> _lastDevicePixels;  // _lastDamage in device pixels, within the last surface
  DamageRegion _nodeDamage;  // the part of _damage that nodes' own changes brought, until the frame ends
  std::string _title;
  bool _drawing = false;
  Color _background{0xFFFFFFFF};
  Node* _captured = nullptr;
  std::vector<Node*> _observers;  // nodes that watch the current press without taking it
  Node* _focused = nullptr;
  bool _focusShown = false;
  std::vector<Node*> _hovered;
  std::unique_ptr<SemanticsTree> _semantics;
  bool _semanticsStale = false;
  bool _windowActive = false;
};

/// Hands `app` to the current view tree: schedules attaching it as the root and then a first frame on the
/// event loop, and returns at once. Nothing is built until the loop runs those tasks.
void runApplication(Child app);

}  // namespace brisk
