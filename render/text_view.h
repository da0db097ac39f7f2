#pragma once

#include <optional>
#include <string>

#include "core/stateless_view.h"
#include "paint/text_style.h"
#include "render/node_view.h"

namespace brisk {

/// A run of text. Without a style it takes the default text style above it; either way the platform's
/// text scale applies.
class Text final : public StatelessView {
 public:
  explicit Text(std::string text, std::optional<TextStyle> style = std::nullopt)
      : _text(std::move(text)), _style(std::move(style)) {}

  Child build(BuildContext& context) const override;

  const std::string& text() const { return _text; }

 private:
  std::string _text;
  std::optional<TextStyle> _style;
};

/// Text in an exact style, with nothing looked up. Text builds one.
class RawText final : public NodeView {
 public:
  RawText(std::string text, TextStyle style, SemanticRole role = SemanticRole::text)
      : _text(std::move(text)), _style(std::move(style)), _role(role) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  std::string _text;
  TextStyle _style;
  SemanticRole _role;
};

/// One character of a symbol font in an exact style, drawn as the font's glyph for it without laying it
/// out as text (TextLayout::symbol). Icons use it; screen readers pass over it.
class RawSymbol final : public NodeView {
 public:
  RawSymbol(char32_t codePoint, TextStyle style) : _codePoint(codePoint), _style(std::move(style)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  char32_t _codePoint;
  TextStyle _style;
};

}  // namespace brisk
