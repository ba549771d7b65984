// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// XML parts of a workbook, as a document (pugixml) or streamed once (expat). Element and
// attribute names are compared by their local part, whatever namespace prefix the writing
// program chose.
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace tabrix::workbook {

class Zip;

struct XmlPart {
  std::string bytes;  // the document's strings point into these bytes
  pugi::xml_document doc;
};

// The bytes of the part named name parsed; a part that is not well-formed is damage.
std::unique_ptr<XmlPart> parseXml(std::string bytes, const std::string& name);
// The part named name of the archive, parsed; a missing part is damage.
std::unique_ptr<XmlPart> readXml(const Zip& zip, const std::string& name);

std::string_view localName(std::string_view name);
// Whether node is an element of the local name.
bool is(const pugi::xml_node& node, std::string_view local);
// The first child element of the local name.
pugi::xml_node child(const pugi::xml_node& node, std::string_view local);
// The attribute whose local name is local; with prefixed true only a prefixed one (r:id
// rather than id).
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local,
                              bool prefixed = false);
// The element's own text: with embedded character data an element keeps its first piece as
// its value, the later pieces as children.
std::string_view ownText(const pugi::xml_node& node);
void appendCharacterData(const pugi::xml_node& node, std::string& out);

// Receives the events of a streamed part: an element's start (its name as written and its
// attributes, name and value pairs ending with a null), its end, and character data.
class XmlHandler {
 public:
  virtual void start(std::string_view name, const char** attributes) = 0;
  virtual void end() = 0;
  virtual void text(std::string_view s) = 0;

 protected:
  ~XmlHandler() = default;
};

// A part read once from start to end, piece by piece, in time linear in its length. A part
// that is not well-formed XML is damage; what the handler throws comes out of feed.
class XmlStream {
 public:
  XmlStream(std::string part, XmlHandler& handler);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;
  // The next piece of the part; last says it is the end.
  void feed(std::string_view bytes, bool last);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::string part_;
};

// The value of the attribute whose local name is local, or null.
const char* attributeOf(const char** attributes, std::string_view local);

}  // namespace tabrix::workbook
