/*
 * Runs one window: it owns the root element, passes input to nodes and repaints only damaged
 * areas. Between frames, changes record damage or mark semantics stale and ask the scheduler for a
 * frame. drawFrame() then runs tickers, builds, layout, damage collection, the semantics update
 * and painting in that order, since each step works on what the earlier ones settled. Nodes are
 * held by bare pointers for capture, observation, hover and focus, which forget() removes when a
 * node goes away.
 */
#include "render/view_tree.h"

#include <algorithm>
#include <utility>

#include "core/assert.h"
#include "core/element.h"
#include "paint/canvas.h"
#include "paint/surface.h"
#include "render/error_box.h"
#include "render/node_view.h"
#include "render/semantics_tree.h"

namespace brisk {
namespace {

ViewTree* gCurrent = nullptr;

/// The window itself: a node that fills it and holds the application's top node.
class WindowRoot final : public SingleChildNodeView {
 public:
  using SingleChildNodeView::SingleChildNodeView;
  std::unique_ptr<Node> createNode() const override { return std::make_unique<Node>(); }
};

}  // namespace

ViewTree::ViewTree(Scheduler& scheduler, Size logicalSize, double devicePixelRatio, PlatformSettings settings)
    : BuildQueue([this] { requestFrame(); }),
      _scheduler(scheduler),
      _logicalSize(logicalSize),
      _devicePixelRatio(devicePixelRatio),
      _settings(std::move(settings)) {
  setErrorViewFactory([](const std::string& message) { return Child(ErrorBox(message)); });
}

ViewTree::~ViewTree() {
  // Goes first, so that detach() finds no semantics to mark stale.
  _semantics.reset();
  detach();
  // Another tree may have been made current since; that one stays.
  if (gCurrent == this) gCurrent = nullptr;
}

ViewTree* ViewTree::current() {
  return gCurrent;
}

void ViewTree::setCurrent(ViewTree* tree) {
  gCurrent = tree;
}

ViewTree& ViewTree::of(BuildContext& context) {
  // A context knows only its build queue, so the cast yields null for an element mounted on a
  // queue that is not a view tree.
  auto* tree = dynamic_cast<ViewTree*>(&context.buildQueue());
  BRISK_ASSERT(tree != nullptr,
               "This element is not in a view tree. Mount views through ViewTree::attach().");
  return *tree;
}

// Wraps the application in the present settings. It is called again when they change, with the
// same _app, to update the root in place.
Child ViewTree::rootView() const {
  return WindowRoot(Platform(_settings, _app));
}

void ViewTree::attach(Child app) {
  detach();
  _app = std::move(app);
  const Child view = rootView();
  _root = view->createElement();
  _root->mount(nullptr, *this, view);
  rootNode()->_tree = this;
  // The window opens with focus on its first control, so that Space and Enter work at once; it shows
  // once the keyboard is used.
  moveFocus(false);
  addDamage({0, 0, _logicalSize.width, _logicalSize.height});
  semanticsChanged();
  requestFrame();
}

void ViewTree::detach() {
  if (!_root) return;
  _root->unmount();
  _root.reset();
  _app = Child();
  // The nodes went with the root, so these pointers are dropped without telling the nodes that
  // hover or focus ended.
  _captured = nullptr;
  _observers.clear();
  _focused = nullptr;
  _hovered.clear();
  addDamage({0, 0, _logicalSize.width, _logicalSize.height});
  semanticsChanged();
}

Node* ViewTree::rootNode() const {
  return _root ? _root->node() : nullptr;
}

void ViewTree::resize(Size logicalSize, double devicePixelRatio) {
  _logicalSize = logicalSize;
  _devicePixelRatio = devicePixelRatio;
  // Every node's paint bounds may depend on the window (a tooltip kept inside it): all are measured again.
  if (Node* root = rootNode()) {
    root->invalidateLayout();
    root->invalidatePaint();
  }
  addDamage({0, 0, _logicalSize.width, _logicalSize.height});
  requestFrame();
}

void ViewTree::setPlatformSettings(PlatformSettings settings) {
  if (settings == _settings) return;
  _settings = std::move(settings);
  // Before attach() there is nothing to update; the stored settings are used when the root view is
  // made.
  if (_root) _root->update(rootView());
}

void ViewTree::setBackground(Color color) {
  _background = color;
  addDamage({0, 0, _logicalSize.width, _logicalSize.height});
}

void ViewTree::addDamage(const Rect& area) {
  _damage.add(area);
  requestFrame();
}

// The area goes into both regions: _damage says what to repaint, _nodeDamage which part of it
// nodes caused. Damage from a resize or a new background goes only into the first.
void ViewTree::addNodeDamage(const Rect& area) {
  _nodeDamage.add(area);
  addDamage(area);
}

Rect ViewTree::collectDamage(Node& node, Point origin, bool remeasure) {
  // Below a node that changed, everything may have moved with it; elsewhere only the marked paths changed.
  remeasure = remeasure || node._needsPaint;
  // Nothing at or below this node changed, so the rectangle from the last collection still holds
  // and the walk skips the subtree.
  if (!remeasure && !node._descendantNeedsPaint) return node._paintedRect;
  node._descendantNeedsPaint = false;
  Rect bounds = node.paintBounds().translated(origin);
  for (Node* child : node._children)
    bounds = bounds.united(collectDamage(*child, origin + child->_offset, remeasure));
  if (node._needsPaint) {
    // Apart, not united: a node that moved far repaints where it was and where it is, not the way between.
    addNodeDamage(node._paintedRect);
    // A node 10 wide that moved from x 0 to x 100 adds 0 to 10 and 100 to 110, not 0 to 110.
    addNodeDamage(bounds);
    node._needsPaint = false;
  }
  // Stored last, as the damage above needs the old rectangle. coveringNode() reads the new one to
  // skip subtrees outside its clip, so it must run after this walk.
  node._paintedRect = bounds;
  return bounds;
}

// Takes the node first and then its children in order, with each later find replacing the earlier
// one, so the result is the last in that order.
const Node* ViewTree::coveringNode(const Node& node, Point origin, const Rect& clip) {
  if (!node._paintedRect.intersects(clip)) return nullptr;
  const Node* found = node.coversWhatIsBelow(clip, origin) ? &node : nullptr;
  for (const Node* child : node._children) {
    if (const Node* later = coveringNode(*child, origin + child->_offset, clip)) found = later;
  }
  return found;
}

const std::vector<PixelRect>& ViewTree::drawFrame(Surface& surface) {
  // Set before the tickers run: what they damage is painted in this frame, and asks for no frame after it.
  _drawing = true;
  _scheduler.beginFrame(_scheduler.now());
  const std::uint64_t buildsBefore = buildCount();
  buildDirtyElements();
  Node* root = rootNode();
  // Labels and children change only in builds, and bounds only in layout.
  const bool semanticsStale = _semantics && (_semanticsStale || buildCount() != buildsBefore ||
                                             (root != nullptr && root->needsLayout()));
  if (root != nullptr) {
    root->layout(Constraints::tight(_logicalSize));
    collectDamage(*root, {}, false);
  }
  // Ends before the semantics update, so a change made from there can ask for another frame.
  _drawing = false;
  if (semanticsStale) {
    // Cleared before the update, so a change reported during it still counts for the next frame.
    _semanticsStale = false;
    _semantics->update(root, {.title = _title,
                              .size = _logicalSize,
                              .devicePixelRatio = _devicePixelRatio,
                              .focused = _focused,
                              .active = _windowActive});
  }
  _lastDamage = _damage.snapped({0, 0, _logicalSize.width, _logicalSize.height}, _devicePixelRatio);
  // Emptied before painting: damage added while painting waits in _damage for the next frame.
  _damage.clear();
  _lastDevicePixels.clear();
  if (_lastDamage.isEmpty()) {
    // Cleared on this path too, or nodesChangedIn() would report this frame's changes in the next
    // one.
    _nodeDamage.clear();
    return _lastDevicePixels;
  }

  Canvas canvas(surface);
  canvas.scale(_devicePixelRatio);
  // One pass per rectangle: each pass paints only the nodes that reach into it, and nothing that a node
  // above puts back from a copy (a ripple's frames).
  for (const Rect& area : _lastDamage.rects()) {
    canvas.save();
    canvas.clipRect(area);
    const Rect clip = canvas.clipBounds();
    const Node* covering = root != nullptr ? coveringNode(*root, {}, clip) : nullptr;
    // A covering node hides whatever lies below it in the clip, so the background is needed only
    // without one.
    if (covering == nullptr) canvas.clearRect(area, _background);
    if (root != nullptr) root->paint(canvas, {}, covering);
    canvas.restore();
  }
  // Kept until here because nodes may ask nodesChangedIn() while they paint.
  _nodeDamage.clear();
  const PixelRect bounds{0, 0, surface.width(), surface.height()};
  for (const Rect& area : _lastDamage.rects()) {
    // The surface may be smaller than the window's size implies: on one 150 pixels wide, an area
    // reaching to pixel 200 is cut at 150.
    const PixelRect pixels = devicePixelsOf(area, _devicePixelRatio).intersected(bounds);
    if (!pixels.isEmpty()) _lastDevicePixels.push_back(pixels);
  }
  return _lastDevicePixels;
}

void ViewTree::dispatchPointer(const PointerEvent& event) {
  Node* root = rootNode();
  std::vector<Node*> path;
  // A leave gets no hit test; the empty path makes updateHover() end every hover.
  if (root != nullptr && event.phase != PointerPhase::leave) root->hitTest(event.position, path);
  const auto deliver = [&event](Node& target) {
    // Nodes get positions relative to themselves: an event at (120, 50) reaches a node at (100,
    // 40) as (20, 10).
    target.handlePointer(event, event.position - target.globalOffset());
  };

  const auto observe = [this](const PointerEvent& e) {
    // Copy: an observer may rebuild and drop nodes, which calls forget() on the list.
    const std::vector<Node*> observers = _observers;
    for (Node* node : observers) {
      if (std::find(_observers.begin(), _observers.end(), node) != _observers.end()) {
        node->observePointer(e, e.position - node->globalOffset());
      }
    }
  };

  switch (event.phase) {
    case PointerPhase::down:
      showFocus(false);
      // A new press starts afresh, even if the last one never saw its up or cancel.
      _captured = nullptr;
      _observers.clear();
      for (Node* node : path) {
        // The first node on the path that handles pointers takes the press. Later moves go to it
        // wherever the pointer is, until up, cancel or leave.
        if (_captured == nullptr && node->handlesPointer()) _captured = node;
        if (node->observesPointer()) _observers.push_back(node);
      }
      // The captured node goes before the observers; any that its handler drops are out of
      // _observers by the time observe() copies the list.
      if (_captured != nullptr) deliver(*_captured);
      observe(event);
      break;
    case PointerPhase::move:
      if (_captured != nullptr) deliver(*_captured);
      observe(event);
      break;
    case PointerPhase::up:
    case PointerPhase::cancel:
      if (_captured != nullptr) deliver(*_captured);
      observe(event);
      _captured = nullptr;
      _observers.clear();
      break;
    case PointerPhase::leave: {
      // Nodes are told of a leave as a cancel, so a press in progress ends without an up.
      PointerEvent cancel = event;
      cancel.phase = PointerPhase::cancel;
      if (_captured != nullptr) _captured->handlePointer(cancel, event.position - _captured->globalOffset());
      observe(cancel);
      _captured = nullptr;
      _observers.clear();
      break;
    }
  }
  updateHover(path);
}

void ViewTree::updateHover(const std::vector<Node*>& path) {
  std::vector<Node*> hovered;
  for (Node* node : path) {
    if (node->wantsHover()) hovered.push_back(node);
  }
  // Copy: a hover callback may rebuild and drop nodes, which calls forget() on this list.
  const std::vector<Node*> previous = _hovered;
  // Set before the callbacks, so that forget() acts on the new list. If A and B were hovered and
  // now B and C are, A is told first that hover ended, then C that it began, and B hears nothing.
  _hovered = hovered;
  for (Node* node : previous) {
    if (std::find(hovered.begin(), hovered.end(), node) == hovered.end()) node->setHovered(false);
  }
  for (Node* node : hovered) {
    if (std::find(previous.begin(), previous.end(), node) == previous.end()) node->setHovered(true);
  }
}

void ViewTree::dispatchKey(const KeyEvent& event) {
  // A held key reaches the focused node once, while a held Tab keeps moving focus.
  if (event.repeat && event.key != KeyCode::tab) return;
  if (event.pressed) showFocus(true);
  // Tab is used up here, its release included, and does not reach the focused node.
  if (event.key == KeyCode::tab) {
    if (event.pressed) moveFocus(event.shift);
    return;
  }
  if (_focused != nullptr) _focused->handleKey(event);
}

void ViewTree::setFocus(Node* node) {
  if (node == _focused) return;
  // The new focus is stored before either node is told. Nodes hear of it only while focus is
  // shown; otherwise showFocus() tells the focused one later.
  Node* previous = std::exchange(_focused, node);
  if (previous != nullptr && _focusShown) previous->setFocusShown(false);
  if (node != nullptr && _focusShown) node->setFocusShown(true);
  semanticsChanged();
}

void ViewTree::showFocus(bool shown) {
  if (shown == _focusShown) return;
  _focusShown = shown;
  if (_focused != nullptr) _focused->setFocusShown(shown);
}

void ViewTree::moveFocus(bool backwards) {
  std::vector<Node*> order;
  // Focus order is tree order, a parent before its children, gathered anew on each move so that it
  // follows rebuilds.
  const auto collect = [&order](auto& self, Node& node) -> void {
    if (node.focusable()) order.push_back(&node);
    for (Node* child : node.children()) self(self, *child);
  };
  if (Node* root = rootNode()) collect(collect, *root);
  if (order.empty()) return;
  const auto current = std::find(order.begin(), order.end(), _focused);
  std::size_t index = 0;
  // With nothing focused, moving forwards starts at the first node and backwards at the last.
  // attach() relies on this to focus the first control.
  if (current == order.end()) {
    index = backwards ? order.size() - 1 : 0;
  } else {
    const std::size_t at = static_cast<std::size_t>(current - order.begin());
    // Adding the size first keeps the unsigned index from going below zero: of three nodes,
    // backwards from 0 gives (0 + 3 - 1) % 3 = 2, and forwards from 2 gives 0.
    index = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  }
  setFocus(order[index]);
}

void ViewTree::setTitle(std::string title) {
  if (title == _title) return;
  _title = std::move(title);
  if (onTitleChanged) onTitleChanged(_title);
  semanticsChanged();
}

// Only drops the pointers and calls nothing on the node, which is going away. If it had focus, the
// next Tab starts from an end of the order.
void ViewTree::forget(Node& node) {
  if (_captured == &node) _captured = nullptr;
  if (_focused == &node) _focused = nullptr;
  std::erase(_observers, &node);
  std::erase(_hovered, &node);
}

void ViewTree::enableSemantics(SemanticsListener listener) {
  // Replaces any earlier tree along with its listener. Marking it stale makes the next frame fill
  // it even if nothing else changed.
  _semantics = std::make_unique<SemanticsTree>(std::move(listener));
  semanticsChanged();
}

void ViewTree::disableSemantics() {
  _semantics.reset();
  _semanticsStale = false;
}

std::shared_ptr<const SemanticsSnapshot> ViewTree::semantics() const {
  return _semantics ? _semantics->current() : nullptr;
}

void ViewTree::semanticsChanged() {
  if (!_semantics) return;
  _semanticsStale = true;
  requestFrame();
}

Node* ViewTree::findNode(SemanticsId id) const {
  // A walk rather than a map from ids: nothing can point at a node that is gone, and actions are rare.
  const auto find = [id](auto& self, Node& node) -> Node* {
    if (node.semanticsId() == id) return &node;
    for (Node* child : node.children())
      if (Node* found = self(self, *child)) return found;
    return nullptr;
  };
  Node* root = rootNode();
  return root != nullptr ? find(find, *root) : nullptr;
}

bool ViewTree::performAction(SemanticsId id, SemanticAction action) {
  Node* node = findNode(id);
  // The caller may act on an older snapshot, so both the node and its support for the action are
  // checked against the present tree.
  if (node == nullptr || !node->supportsAction(action)) return false;
  node->performAction(action);
  return true;
}

bool ViewTree::focusNode(SemanticsId id) {
  Node* node = findNode(id);
  if (node == nullptr || !node->focusable()) return false;
  setFocus(node);
  return true;
}

void ViewTree::setWindowActive(bool active) {
  if (active == _windowActive) return;
  _windowActive = active;
  semanticsChanged();
}

void runApplication(Child app) {
  ViewTree* tree = ViewTree::current();
  BRISK_ASSERT(tree != nullptr,
               "runApplication() found no window. Create the window host or a headless host first.");
  // The tasks hold a bare pointer, so the tree must still exist when the loop runs them. Attaching
  // is posted ahead of the frame request.
  tree->scheduler().post([tree, app = std::move(app)] { tree->attach(app); });
  tree->scheduler().post([tree] { tree->requestFrame(); });
}

}  // namespace brisk
