// XML reading through pugixml when the build has it (see xml_reader.h).
#include "platform/net/xml_reader.h"

#ifdef ZV_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace zv {

#ifdef ZV_HAVE_PUGIXML
namespace {
// The pugixml node is a thin wrapper around the pointer, so making one copies nothing of the
// document.
pugi::xml_node Node(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// The next element at or after `node` among its siblings.
pugi::xml_node_struct* ElementFrom(pugi::xml_node node) {
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  // Null when the siblings ran out, which becomes an empty XmlNode.
  return node.internal_object();
}
}  // namespace

struct XmlDocument::Impl {
  pugi::xml_document document;
};

std::string_view XmlNode::Name() const { return node_ ? Node(node_).name() : ""; }
std::string_view XmlNode::Text() const { return node_ ? Node(node_).text().get() : ""; }

// The view points into the document's own memory, so it must not outlive the document or a new
// Load.
std::string_view XmlNode::Attribute(std::string_view name) const {
  if (!node_) return "";
  for (const pugi::xml_attribute& a : Node(node_).attributes())
    if (name == a.name()) return a.value();
  return "";
}

// Text and comments between elements are stepped over: for a node holding some text and then an
// element b, the first child is b.
XmlNode XmlNode::FirstChild() const { return XmlNode(node_ ? ElementFrom(Node(node_).first_child()) : nullptr); }
XmlNode XmlNode::Next() const { return XmlNode(node_ ? ElementFrom(Node(node_).next_sibling()) : nullptr); }

XmlNode XmlNode::Find(std::string_view name) const {
  if (!node_) return XmlNode();
  const pugi::xml_node found =
      Node(node_).find_node([name](const pugi::xml_node& n) { return std::string_view(n.name()) == name; });
  return XmlNode(found.internal_object());
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete Impl only where the struct is complete.
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(std::string_view text, std::string* error) {
  // load_buffer parses a copy of the text, so the caller may drop its own afterwards. It also
  // discards the earlier document, which ends the life of nodes taken from it.
  const pugi::xml_parse_result result = impl_->document.load_buffer(text.data(), text.size());
  if (result) return true;
  // Nothing of a refused text is read: the parser keeps what it got through.
  impl_->document.reset();
  if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
  return false;
}

XmlNode XmlDocument::Root() const { return XmlNode(impl_->document.internal_object()); }
#else
// Empty, but still needed so that the unique_ptr member has a complete type in this build.
struct XmlDocument::Impl {};

std::string_view XmlNode::Name() const { return ""; }
std::string_view XmlNode::Text() const { return ""; }
std::string_view XmlNode::Attribute(std::string_view) const { return ""; }
XmlNode XmlNode::FirstChild() const { return XmlNode(); }
XmlNode XmlNode::Next() const { return XmlNode(); }
XmlNode XmlNode::Find(std::string_view) const { return XmlNode(); }

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

// Without a parser the document stays empty, and searches from Root find nothing.
bool XmlDocument::Load(std::string_view, std::string* error) {
  if (error) *error = "this build reads no XML";
  return false;
}

XmlNode XmlDocument::Root() const { return XmlNode(); }
#endif

}  // namespace zv
