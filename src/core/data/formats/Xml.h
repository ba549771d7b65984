#pragma once
// XML parts of a workbook. Element and attribute names are compared by their local part,
// whatever namespace prefix the writing program chose.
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

std::string_view localName(const char* name);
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

}  // namespace tabrix::workbook
