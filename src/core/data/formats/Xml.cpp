#include "data/formats/Xml.h"

#include <new>
#include <optional>
#include <utility>

#include "data/formats/WorkbookError.h"
#include "data/formats/Zip.h"

namespace tabrix::workbook {

std::unique_ptr<XmlPart> parseXml(std::string bytes, const std::string& name) {
  auto part = std::make_unique<XmlPart>();
  part->bytes = std::move(bytes);
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  pugi::xml_parse_result result =
      part->doc.load_buffer_inplace(part->bytes.data(), part->bytes.size(), options);
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    fail("it is damaged (its part " + name + " is not well-formed XML: " + result.description() +
         " at byte " + std::to_string(result.offset) + ").");
  }
  return part;
}

std::unique_ptr<XmlPart> readXml(const Zip& zip, const std::string& name) {
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) fail("it is damaged (its part " + name + " is missing).");
  return parseXml(std::move(*bytes), name);
}

std::string_view localName(const char* name) {
  const char* start = name;
  const char* p = name;
  for (; *p; ++p) {
    if (*p == ':') start = p + 1;
  }
  return {start, static_cast<std::size_t>(p - start)};
}

bool is(const pugi::xml_node& node, std::string_view local) {
  return node.type() == pugi::node_element && localName(node.name()) == local;
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (is(c, local)) return c;
  }
  return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local, bool prefixed) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view n(a.name());
    if (localName(a.name()) == local && (!prefixed || n.size() != local.size())) return a;
  }
  return {};
}

std::string_view ownText(const pugi::xml_node& node) {
  std::string_view text = node.value();
  if (text.empty()) text = node.child_value();
  return text;
}

void appendCharacterData(const pugi::xml_node& node, std::string& out) {
  out += node.value();
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
}

}  // namespace tabrix::workbook
