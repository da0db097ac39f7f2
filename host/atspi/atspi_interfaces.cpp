/*
 * Keeps the D-Bus descriptions of six AT-SPI interfaces in one XML document and hands them out by
 * interface name. interfaceInfo() asks parsedInterfaces() for the document, which is parsed during
 * the first such call and reused by later ones, then searches it for the name. The result is a
 * pointer into that shared parse, so callers borrow it and nothing is copied. A name that the
 * document does not hold is treated as a programming error and stopped by an assertion.
 */
#include "host/atspi/atspi_interfaces.h"

#include "core/assert.h"

namespace brisk::atspi {
namespace {

// The contract between GIO and the handlers: GIO checks incoming arguments against the "in" types,
// and a reply must match the "out" types in number, order and nesting. Each "out" argument is one
// member of the reply tuple. GetExtents has a single "(iiii)", so its body is "((iiii))", while
// GetCharacterExtents has four separate "i" and its body is "(iiii)". Widths count too:
// GetMDIZOrder is "n", a 16-bit integer, so an "i" would not match. Application's Id is the one
// writable property. Accessible and Text both have a GetAttributes, with different signatures, so
// a method is identified by its interface and name together.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.a11y.atspi.Accessible">
    <property name="Name" type="s" access="read"/>
    <property name="Description" type="s" access="read"/>
    <property name="Parent" type="(so)" access="read"/>
    <property name="ChildCount" type="i" access="read"/>
    <property name="Locale" type="s" access="read"/>
    <property name="AccessibleId" type="s" access="read"/>
    <method name="GetChildAtIndex"><arg direction="in" type="i"/><arg direction="out" type="(so)"/></method>
    <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
    <method name="GetIndexInParent"><arg direction="out" type="i"/></method>
    <method name="GetRelationSet"><arg direction="out" type="a(ua(so))"/></method>
    <method name="GetRole"><arg direction="out" type="u"/></method>
    <method name="GetRoleName"><arg direction="out" type="s"/></method>
    <method name="GetLocalizedRoleName"><arg direction="out" type="s"/></method>
    <method name="GetState"><arg direction="out" type="au"/></method>
    <method name="GetAttributes"><arg direction="out" type="a{ss}"/></method>
    <method name="GetApplication"><arg direction="out" type="(so)"/></method>
    <method name="GetInterfaces"><arg direction="out" type="as"/></method>
  </interface>
  <interface name="org.a11y.atspi.Application">
    <property name="ToolkitName" type="s" access="read"/>
    <property name="Version" type="s" access="read"/>
    <property name="AtspiVersion" type="s" access="read"/>
    <property name="Id" type="i" access="readwrite"/>
    <method name="GetLocale"><arg direction="in" type="u"/><arg direction="out" type="s"/></method>
  </interface>
  <interface name="org.a11y.atspi.Component">
    <method name="Contains">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="b"/>
    </method>
    <method name="GetAccessibleAtPoint">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="(so)"/>
    </method>
    <method name="GetExtents"><arg direction="in" type="u"/><arg direction="out" type="(iiii)"/></method>
    <method name="GetPosition">
      <arg direction="in" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetSize"><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetLayer"><arg direction="out" type="u"/></method>
    <method name="GetMDIZOrder"><arg direction="out" type="n"/></method>
    <method name="GrabFocus"><arg direction="out" type="b"/></method>
    <method name="GetAlpha"><arg direction="out" type="d"/></method>
  </interface>
  <interface name="org.a11y.atspi.Action">
    <property name="NActions" type="i" access="read"/>
    <method name="GetDescription"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetName"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetLocalizedName"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetKeyBinding"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetActions"><arg direction="out" type="a(sss)"/></method>
    <method name="DoAction"><arg direction="in" type="i"/><arg direction="out" type="b"/></method>
  </interface>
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
  <interface name="org.a11y.atspi.Cache">
    <method name="GetItems"><arg direction="out" type="a((so)(so)(so)iiassusau)"/></method>
  </interface>
</node>)xml";

// All six interfaces share a single parse, so a mistake in the XML of one of them leaves none of
// them available. The error argument is null, which means that GLib's reason for a failed parse is
// not kept; to find it, pass a GError while editing the XML. Initialising a function-local static
// is thread-safe in C++, so two first calls at once still parse only once.
GDBusNodeInfo* parsedInterfaces() {
  // Parsed on first use and kept: GIO holds on to these descriptions for as long as objects are exported.
  static GDBusNodeInfo* const info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  // The static holds the one reference and never gives it up. A caller that released it would pull
  // the descriptions from under the objects exported with them.
  return info;
}

}  // namespace

// Takes the full D-Bus name, compared exactly: "org.a11y.atspi.Text" finds the Text interface,
// while "Text" alone finds nothing and trips the assertion. An interface has to be in
// kIntrospection before it can be asked for here.
GDBusInterfaceInfo* interfaceInfo(const char* name) {
  // The lookup returns null for an unknown name and adds no reference to what it finds.
  GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(parsedInterfaces(), name);
  BRISK_ASSERT(info != nullptr, "No AT-SPI interface of that name is described. Add it to kIntrospection.");
  // Borrowed from the parsed document, so the caller must not unref it without first taking a
  // reference of its own. It stays valid for the life of the process, long enough for any
  // registration made with it.
  return info;
}

}  // namespace brisk::atspi
