// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/Xml.h"

#include <expat.h>

#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Translate.h"
#include "data/formats/WorkbookError.h"
#include "data/formats/Zip.h"

namespace tabrix::workbook {

// The document is parsed in place inside part->bytes, so the XmlPart keeps the bytes alive for as
// long as the nodes that point into them.
std::unique_ptr<XmlPart> parseXml(std::string bytes, const std::string& name) {
  auto part = std::make_unique<XmlPart>();
  part->bytes = std::move(bytes);
  // parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so a
  // cell of spaces is kept. parse_embed_pcdata stores such text in the element's own value, which
  // ownText and appendCharacterData read first.
  const unsigned options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  pugi::xml_parse_result result =
      part->doc.load_buffer_inplace(part->bytes.data(), part->bytes.size(), options);
  // Running out of memory is thrown as bad_alloc instead of being reported as a damaged file.
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    fail(fillIn(
        translate("Data", "it is damaged (its part %1 is not well-formed XML: %2 at byte %3)."),
        {name, result.description(), std::to_string(result.offset)}));
  }
  return part;
}

std::unique_ptr<XmlPart> readXml(const Zip& zip, const std::string& name) {
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) fail(fillIn(translate("Data", "it is damaged (its part %1 is missing)."), {name}));
  return parseXml(std::move(*bytes), name);
}

std::string_view localName(std::string_view name) {
  // Any namespace prefix is dropped: "x:sheet" gives "sheet".
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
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
    // With prefixed set, a matching name of a different length must carry a prefix, so "r:id"
    // matches "id" but a bare "id" does not.
    if (localName(a.name()) == local && (!prefixed || n.size() != local.size())) return a;
  }
  return {};
}

std::string_view ownText(const pugi::xml_node& node) {
  std::string_view text = node.value();
  // Embedded text sits in the node's own value; otherwise the first text child is taken.
  if (text.empty()) text = node.child_value();
  return text;
}

void appendCharacterData(const pugi::xml_node& node, std::string& out) {
  // A null node adds nothing, since pugixml gives it empty values and no children.
  out += node.value();
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
}

struct XmlStream::Parser {
  XML_Parser xml = nullptr;
  XmlHandler* handler = nullptr;
  std::exception_ptr fault;

  // Expat is C: nothing may be thrown through it, so a fault stops the parser and is
  // thrown again once it has returned.
  template <class F>
  static void guarded(void* data, F&& f) {
    auto* self = static_cast<Parser*>(data);
    // After the first fault, any callbacks expat still makes do nothing, so only the first
    // exception is kept.
    if (self->fault) return;
    try {
      f(*self->handler);
    } catch (...) {
      self->fault = std::current_exception();
      // XML_FALSE makes the stop final, so XML_Parse returns with an error as soon as the callback
      // ends.
      XML_StopParser(self->xml, XML_FALSE);
    }
  }
  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
    guarded(data, [&](XmlHandler& h) { h.start(name, atts); });
  }
  static void XMLCALL onEnd(void* data, const XML_Char*) {
    guarded(data, [](XmlHandler& h) { h.end(); });
  }
  static void XMLCALL onText(void* data, const XML_Char* s, int len) {
    guarded(data,
            [&](XmlHandler& h) { h.text(std::string_view(s, static_cast<std::size_t>(len))); });
  }
};

XmlStream::XmlStream(std::string part, XmlHandler& handler)
    : parser_(std::make_unique<Parser>()), part_(std::move(part)) {
  // Expat passes the Parser back as user data. It lives in parser_ on the heap, so its address
  // stays fixed for the life of the stream.
  parser_->xml = XML_ParserCreate(nullptr);
  if (!parser_->xml) throw std::bad_alloc();
  parser_->handler = &handler;
  XML_SetUserData(parser_->xml, parser_.get());
  XML_SetElementHandler(parser_->xml, &Parser::onStart, &Parser::onEnd);
  XML_SetCharacterDataHandler(parser_->xml, &Parser::onText);
}

XmlStream::~XmlStream() {
  XML_ParserFree(parser_->xml);
}

void XmlStream::feed(std::string_view bytes, bool last) {
  // The piece size is cast to int, so each piece must fit in an int; the sheet reader's pieces are
  // at most 64 KiB.
  const XML_Status status = XML_Parse(parser_->xml, bytes.data(), static_cast<int>(bytes.size()),
                                      last ? XML_TRUE : XML_FALSE);
  // The stored fault is rethrown before the status is checked. A stopped parse also reports an
  // error, and that error would otherwise hide the handler's own failure.
  if (parser_->fault) std::rethrow_exception(parser_->fault);
  if (status != XML_STATUS_OK) {
    const XML_Error code = XML_GetErrorCode(parser_->xml);
    if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
    fail(fillIn(
        translate("Data", "it is damaged (its part %1 is not well-formed XML: %2 at byte %3)."),
        {part_, XML_ErrorString(code), std::to_string(XML_GetCurrentByteIndex(parser_->xml))}));
  }
}

const char* attributeOf(const char** attributes, std::string_view local) {
  // Expat gives attributes as a null-terminated list of name and value pairs.
  for (const char** a = attributes; *a; a += 2) {
    if (localName(a[0]) == local) return a[1];
  }
  return nullptr;
}

}  // namespace tabrix::workbook
