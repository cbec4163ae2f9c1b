// Reading XML documents (answers of web services): parse a text, then find
// elements by name and read their names, texts and attributes. Nothing of the
// parser shows here. A build without an XML library reads no document: Load
// then always fails.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
}

namespace zv {

// One node of a loaded document; empty (false) when a search found nothing. It
// points into its document and is valid while the document lives.
class XmlNode {
 public:
  XmlNode() = default;
  explicit operator bool() const { return node_ != nullptr; }
  std::string_view Name() const;
  // The text of the node's first text child ("" when it has none).
  std::string_view Text() const;
  // The attribute's value ("" when the node has no such attribute).
  std::string_view Attribute(std::string_view name) const;
  // The first child element and the next sibling element (empty at the end).
  XmlNode FirstChild() const;
  XmlNode Next() const;
  // The first node below this one named `name`, depth first in document order.
  XmlNode Find(std::string_view name) const;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the text in place of any document loaded before; false (and the
  // reason in `error` when given) when it is not well-formed XML, and then the
  // document is empty.
  bool Load(std::string_view text, std::string* error = nullptr);
  // The document itself: its first child is the root element.
  XmlNode Root() const;
  // The first node of the document named `name`, depth first in document order.
  XmlNode Find(std::string_view name) const { return Root().Find(name); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv
