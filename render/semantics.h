#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry.h"
#include "render/input.h"

namespace brisk {

/// Names one node of the semantics tree for as long as the node lives; never reused within a process.
using SemanticsId = std::uint64_t;
/// The window's id, the same in every snapshot.
inline constexpr SemanticsId kWindowSemanticsId = 1;

/// What an assistive technology can ask a node to do.
enum class SemanticAction { press };

/// How a screen reader tells the user of changes to a node they are not on: not at all, when it is
/// next idle, or at once.
enum class LiveRegion { off, polite, assertive };

/// What a node adds to its role for a screen reader.
struct SemanticTraits {
  /// A heading's level, 1–6; 0 when the node is no heading or its level is not known.
  int headingLevel = 0;
  /// Set on a node, it holds for every node below it too.
  LiveRegion live = LiveRegion::off;

  bool operator==(const SemanticTraits&) const = default;
};

/// States that change while a node lives, as reported in events.
enum class SemanticState { focused, enabled, showing, active };

/// One thing on screen as a screen reader presents it: the window, a heading, a text, a button.
struct SemanticsNode {
  SemanticsId id = 0;
  /// 0 for the window, which has no parent.
  SemanticsId parent = 0;
  std::vector<SemanticsId> children;
  SemanticRole role = SemanticRole::none;
  /// A text's text, a button's label (or the texts inside it), the window's title.
  std::string name;
  /// Window coordinates, logical pixels.
  Rect bounds;
  bool focusable = false;
  bool focused = false;
  bool enabled = true;
  /// On screen: not empty and inside the window.
  bool showing = true;
  /// The window only: it has keyboard focus.
  bool active = false;
  /// Whether the node offers SemanticAction::press.
  bool pressable = false;
  SemanticTraits traits;

  /// Whether the name is text the node shows (texts and headings), rather than a label.
  bool hasText() const { return role == SemanticRole::text || role == SemanticRole::heading; }
  bool operator==(const SemanticsNode&) const = default;
};

/// The semantics tree as of one frame. Immutable once made, so any thread may read it.
class SemanticsSnapshot {
 public:
  /// `nodes` in depth-first order, the window first; `devicePixelRatio` as the frame had it.
  SemanticsSnapshot(std::vector<SemanticsNode> nodes, double devicePixelRatio);

  const SemanticsNode& root() const { return _nodes.front(); }
  /// The node `id`, or nullptr when the tree has no such node.
  const SemanticsNode* find(SemanticsId id) const;
  /// Every node, depth-first, the window first.
  const std::vector<SemanticsNode>& nodes() const { return _nodes; }
  /// The focused node, or nullptr.
  const SemanticsNode* focused() const;
  /// The deepest node whose bounds hold `point` (window coordinates, logical pixels), or nullptr.
  const SemanticsNode* nodeAt(Point point) const;
  /// Where `node` sits among its parent's children; 0 for the window.
  int indexInParent(const SemanticsNode& node) const;
  double devicePixelRatio() const { return _devicePixelRatio; }

 private:
  std::vector<SemanticsNode> _nodes;
  std::unordered_map<SemanticsId, std::size_t> _index;
  double _devicePixelRatio;
};

/// A change between two snapshots, in the terms screen readers listen for.
struct SemanticsEvent {
  enum class Kind {
    /// `node` joined `parent` at `index`; its own subtree came with it.
    childAdded,
    /// `node` left `parent`, where it was at `index`; its subtree went with it.
    childRemoved,
    /// `node`'s name changed from `oldName`; for texts, the text changed.
    nameChanged,
    /// `state` of `node` became `value`.
    stateChanged,
    /// Keyboard focus moved to `node`.
    focusMoved,
    /// `node` moved or changed size.
    boundsChanged,
  };

  Kind kind = Kind::nameChanged;
  SemanticsId node = 0;
  SemanticsId parent = 0;
  int index = 0;
  std::string oldName;
  SemanticState state = SemanticState::focused;
  bool value = false;

  bool operator==(const SemanticsEvent&) const = default;
};

/// What a frame changed: the new tree and the events that lead to it from the previous one. The first
/// update after semantics are switched on has the whole tree and no events.
struct SemanticsUpdate {
  std::shared_ptr<const SemanticsSnapshot> snapshot;
  std::vector<SemanticsEvent> events;
};

/// Receives every update, on the UI thread, right after the frame that caused it.
using SemanticsListener = std::function<void(const SemanticsUpdate&)>;

/// The events that lead from `before` to `after`: removals, then additions, then names and states of nodes
/// in both, then where focus went.
std::vector<SemanticsEvent> semanticsChanges(const SemanticsSnapshot& before, const SemanticsSnapshot& after);

}  // namespace brisk
