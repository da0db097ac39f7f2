// org.a11y.atspi.Text: the characters of nodes that show text, by character offset. Offsets come from any
// client, so every one is clamped before it is used in arithmetic.

#include <algorithm>
#include <optional>
#include <string_view>

#include "host/atspi/atspi_interface.h"
#include "host/atspi/coordinates.h"
#include "host/atspi/text_offsets.h"

namespace brisk::atspi {
namespace {

// GDBus checks incoming arguments and replies against these signatures, so a type changed here
// needs the same change in the format strings of methodCall() and in the values getProperty()
// returns.
constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Text">
    <property name="CharacterCount" type="i" access="read"/>
    <property name="CaretOffset" type="i" access="read"/>
    <method name="GetText">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="out" type="s"/>
    </method>
    <method name="GetCharacterAtOffset"><arg direction="in" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetStringAtOffset">
      <arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetTextAtOffset">
      <arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetTextBeforeOffset">
      <arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetTextAfterOffset">
      <arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetAttributes">
      <arg direction="in" type="i"/>
      <arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetAttributeRun">
      <arg direction="in" type="i"/><arg direction="in" type="b"/>
      <arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetDefaultAttributes"><arg direction="out" type="a{ss}"/></method>
    <method name="GetDefaultAttributeSet"><arg direction="out" type="a{ss}"/></method>
    <method name="GetCharacterExtents">
      <arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="i"/><arg direction="out" type="i"/>
      <arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetRangeExtents">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="i"/><arg direction="out" type="i"/>
      <arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetOffsetAtPoint">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="i"/>
    </method>
    <method name="GetNSelections"><arg direction="out" type="i"/></method>
    <method name="SetCaretOffset"><arg direction="in" type="i"/><arg direction="out" type="b"/></method>
  </interface>
</node>)xml";

// Maps the boundary number of the older text calls to a unit. Start and end variants of a boundary
// share one unit, so 1 and 2 both give a word. The number is unsigned, so no negative value has to
// be ruled out.
std::optional<TextUnit> unitOfBoundary(std::uint32_t boundary) {
  // AtspiTextBoundaryType: char, word start, word end, sentence start, sentence end, line start, line end.
  if (boundary == 0) return TextUnit::character;
  if (boundary <= 2) return TextUnit::word;
  // Sentences and lines, 3 to 6, are the whole text, because a node's text is a single line.
  if (boundary <= 6) return TextUnit::whole;
  // A number beyond the enumeration gives no unit, and methodCall() answers it with an error
  // rather than guessing.
  return std::nullopt;
}

// Numbered differently from the boundaries, so the two mappings can't be merged: 2 is a sentence
// here and gives the whole text, while boundary 2 is a word end and gives a word.
std::optional<TextUnit> unitOfGranularity(std::uint32_t granularity) {
  // AtspiTextGranularity: char, word, sentence, line, paragraph.
  if (granularity == 0) return TextUnit::character;
  if (granularity == 1) return TextUnit::word;
  if (granularity <= 4) return TextUnit::whole;
  return std::nullopt;
}

// Answers the invocation with the box around the characters [start, end), in the coordinates that
// `type` selects. Both callers end with this call, since an invocation takes exactly one answer.
// With 8 characters in a node 80 wide, each share is 10, so the range 2 to 5 begins 20 from the
// left edge and is 30 wide.
void rangeExtents(const AccessibleObjects& objects, const SemanticsNode& node, const CharacterText& text,
                  gint32 start, gint32 end, guint32 type, GDBusMethodInvocation* invocation) {
  // Without the glyph positions at hand, each character gets an equal share of the line.
  const int length = std::max(text.length(), 1);
  // An empty text counts as one character, which keeps the division below from meeting zero. The
  // start is clamped first because it is the lower limit for the end, and std::clamp needs its
  // limits in order. An end before the start, negative ones included, gives a box of zero width at
  // the start.
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);
  const double share = node.bounds.width / length;
  const Rect range{node.bounds.x + start * share, node.bounds.y, (end - start) * share, node.bounds.height};
  const auto box = extents(objects, node, range, type);
  // Without a box the coordinate type is what gets reported, and the return keeps a second answer
  // from following the error.
  if (!box) return returnError(invocation, kInvalidArgs, badCoordType(type));
  g_dbus_method_invocation_return_value(invocation,
                                        g_variant_new("(iiii)", box->x, box->y, box->width, box->height));
}

// Handles each method of the interface in one chain of name checks. Every branch answers the
// invocation once and returns, so a new branch must do both. Nothing is kept between calls: the
// character index is built anew from the node's current name.
void methodCall(const AccessibleObjects& objects, const Target& target, std::string_view name,
                GVariant* parameters, GDBusMethodInvocation* invocation) {
  // Needs a target with a node; textInterface() offers these handlers for no other.
  const SemanticsNode& node = *target.node;
  const CharacterText text(node.name);
  // Replies with the text and the offsets it came from, so that a client can continue from the end
  // of the range. The @ in the format takes a ready GVariant instead of a C string.
  const auto answerRange = [&](TextRange range) {
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@sii)", stringValue(text.slice(range)), range.start, range.end));
  };
  if (name == "GetText") {
    gint32 start = 0;
    gint32 end = 0;
    g_variant_get(parameters, "(ii)", &start, &end);
    return g_dbus_method_invocation_return_value(invocation,
                                                 g_variant_new("(@s)", stringValue(text.slice(start, end))));
  }
  if (name == "GetCharacterAtOffset") {
    gint32 offset = 0;
    g_variant_get(parameters, "(i)", &offset);
    // Code points end at 0x10FFFF, so the cast to a signed 32-bit integer loses nothing.
    return g_dbus_method_invocation_return_value(invocation,
                                                 g_variant_new("(i)", static_cast<gint32>(text.at(offset))));
  }
  if (name == "GetStringAtOffset" || name == "GetTextAtOffset" || name == "GetTextBeforeOffset" ||
      name == "GetTextAfterOffset") {
    gint32 offset = 0;
    guint32 kind = 0;
    g_variant_get(parameters, "(iu)", &offset, &kind);
    // The same argument position carries a granularity for GetStringAtOffset and a boundary for
    // the other three, so the method's name decides how the number is read.
    const auto unit = name == "GetStringAtOffset" ? unitOfGranularity(kind) : unitOfBoundary(kind);
    if (!unit) return returnError(invocation, kInvalidArgs, "unknown text unit " + std::to_string(kind));
    // In "go to it", a word request at offset 4 finds "to " at 3 to 6; the unit before it is "go "
    // at 0 to 3, and the unit after it is "it" at 6 to 8.
    if (name == "GetTextBeforeOffset") return answerRange(text.unitBefore(offset, *unit));
    if (name == "GetTextAfterOffset") return answerRange(text.unitAfter(offset, *unit));
    return answerRange(text.unitAt(offset, *unit));
  }
  // No text carries attributes, so the whole text is one run with an empty dictionary, whatever
  // offset was asked for. The arguments are therefore not read.
  if (name == "GetAttributes" || name == "GetAttributeRun")
    return g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@a{ss}ii)", attributesValue({}), 0, text.length()));
  if (name == "GetDefaultAttributes" || name == "GetDefaultAttributeSet")
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{ss})", attributesValue({})));
  if (name == "GetCharacterExtents") {
    gint32 offset = 0;
    guint32 type = 0;
    g_variant_get(parameters, "(iu)", &offset, &type);
    // The character's range ends one past it; at the largest offset that would overflow, and any offset
    // past the text names the empty range at its end anyway.
    const gint32 start = std::clamp(offset, 0, text.length());
    // With 5 characters, the largest offset becomes start 5 and end 6, and rangeExtents() clamps
    // the end back to 5: a box of zero width at the right edge.
    return rangeExtents(objects, node, text, start, start + 1, type, invocation);
  }
  if (name == "GetRangeExtents") {
    gint32 start = 0;
    gint32 end = 0;
    guint32 type = 0;
    g_variant_get(parameters, "(iiu)", &start, &end, &type);
    return rangeExtents(objects, node, text, start, end, type, invocation);
  }
  if (name == "GetOffsetAtPoint") {
    gint32 x = 0;
    gint32 y = 0;
    guint32 type = 0;
    g_variant_get(parameters, "(iiu)", &x, &y, &type);
    const auto point = logicalPoint(objects, node, x, y, type);
    if (!point) return returnError(invocation, kInvalidArgs, badCoordType(type));
    // Stays -1 when the point lies outside the node or the text is empty.
    int offset = -1;
    // The inverse of the equal shares in rangeExtents(): 35 into a node 80 wide with 8 characters
    // is 3.5, cut down to offset 3. The minimum keeps a result rounded up at the right edge on the
    // last character.
    if (node.bounds.contains(*point) && text.length() > 0)
      offset = std::min(text.length() - 1,
                        static_cast<int>((point->x - node.bounds.x) / node.bounds.width * text.length()));
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", offset));
  }
  // Text here has no selection and no movable caret: the count is zero, a request to move the
  // caret is refused with false, and CaretOffset below stays 0.
  if (name == "GetNSelections")
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", 0));
  if (name == "SetCaretOffset")
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
}

// Resolves the path anew on each read and checks for a node itself, as it doesn't go through
// callOnObject. Without a node, even a known name ends in the unknown property error.
GVariant* getProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* property,
                      GError** error, gpointer data) {
  const Target target = objectsOf(data).resolve(path);
  const std::string_view name(property);
  if (target.node != nullptr && name == "CharacterCount")
    return g_variant_new_int32(CharacterText(target.node->name).length());
  if (target.node != nullptr && name == "CaretOffset") return g_variant_new_int32(0);
  return unknownProperty(property, error);
}

// The empty third entry is the property setter: both properties are declared read-only.
const GDBusInterfaceVTable kHandlers = {callOnObject<methodCall>, getProperty, nullptr, {}};

}  // namespace

// The interface is built on the first call and lives until the process ends, so callers may keep
// the reference.
const AtspiInterface& textInterface() {
  static const AtspiInterface interface {
    "org.a11y.atspi.Text", describedBy<kXml>, [](const Target& target) {
      // A null result means the object doesn't have this interface, as for the application, which
      // has no node, and for nodes without text.
      return target.node != nullptr && target.node->hasText() ? &kHandlers : nullptr;
    },
  };
  return interface;
}

}  // namespace brisk::atspi
