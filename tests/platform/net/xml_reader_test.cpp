// The XML reader: finding nodes in document order, walking child elements,
// names, texts and attributes, and refusing text that is not XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/xml_reader.h"

namespace {

#ifdef ZV_HAVE_PUGIXML
TEST(XmlReader, FindsWalksAndReads) {
  zv::XmlDocument doc;
  ASSERT_TRUE(doc.Load(R"(<answer version="2"><status>OK</status>
      <item id="a"><name>first</name>text<!-- note --><name>second</name></item>
      <item id="b"><deep><name>third</name></deep></item></answer>)"));
  EXPECT_EQ(doc.Find("status").Text(), "OK");
  EXPECT_EQ(doc.Find("answer").Attribute("version"), "2");
  EXPECT_EQ(doc.Find("answer").Attribute("missing"), "");
  // Depth first in document order: the first name is inside the first item.
  EXPECT_EQ(doc.Find("name").Text(), "first");
  EXPECT_EQ(doc.Find("item").Next().Find("name").Text(), "third");

  std::vector<std::string> walked;
  for (zv::XmlNode n = doc.Find("answer").FirstChild(); n; n = n.Next())
    walked.push_back(std::string(n.Name()) + "=" + std::string(n.Attribute("id")));
  EXPECT_EQ(walked, (std::vector<std::string>{"status=", "item=a", "item=b"}));
  // Only elements are walked: the text and the comment between the names are not.
  walked.clear();
  for (zv::XmlNode n = doc.Find("item").FirstChild(); n; n = n.Next()) walked.push_back(std::string(n.Text()));
  EXPECT_EQ(walked, (std::vector<std::string>{"first", "second"}));
}

TEST(XmlReader, MissingNodesReadAsEmpty) {
  zv::XmlDocument doc;
  ASSERT_TRUE(doc.Load("<a><b/></a>"));
  const zv::XmlNode none = doc.Find("c");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.Text(), "");
  EXPECT_FALSE(none.FirstChild());
  EXPECT_FALSE(none.Next());
  EXPECT_FALSE(none.Find("b"));
  EXPECT_EQ(doc.Find("b").Text(), "");
}
#endif

TEST(XmlReader, TextThatIsNotXmlIsRefusedWithAReason) {
  for (const char* text : {"<a><b></a>", "<a>", "not xml <"}) {
    SCOPED_TRACE(text);
    zv::XmlDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Load(text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc.Find("a"));
  }
}

}  // namespace
