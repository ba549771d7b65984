#include "data/formats/Xlsx.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/formats/CellText.h"
#include "data/formats/SheetText.h"
#include "data/formats/WorkbookError.h"
#include "data/formats/Xml.h"
#include "data/formats/Zip.h"

namespace tabrix::workbook {

namespace {

std::string folderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder unless it starts
// with a slash; "." and ".." steps resolved.
std::string resolveTarget(const std::string& sourceFolder, std::string target) {
  std::string path = target.starts_with('/') ? target.substr(1) : sourceFolder + target;
  std::vector<std::string> steps;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    const std::string step = path.substr(from, slash - from);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    from = slash + 1;
  }
  std::string out;
  for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
  return out;
}

struct Relationship {
  std::string type;
  std::string target;
};

// The relationships of a part, by id; none when it has no relationship part.
std::map<std::string, Relationship> relationshipsOf(const Zip& zip, const std::string& part) {
  const std::string folder = folderOf(part);
  const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::map<std::string, Relationship> out;
  std::optional<std::string> bytes = zip.read(rels);
  if (!bytes) return out;
  auto xml = parseXml(std::move(*bytes), rels);
  for (pugi::xml_node r = child(xml->doc, "Relationships").first_child(); r; r = r.next_sibling()) {
    if (!is(r, "Relationship")) continue;
    if (std::string_view(attribute(r, "TargetMode").value()) == "External") continue;
    out[attribute(r, "Id").value()] = {attribute(r, "Type").value(),
                                       resolveTarget(folder, attribute(r, "Target").value())};
  }
  return out;
}

bool typeIs(const std::string& type, std::string_view kind) {
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

struct XlsxSheet {
  std::string name;
  std::string part;
};

struct XlsxBook {
  std::vector<XlsxSheet> sheets;
  std::string sharedStringsPart;
  std::string stylesPart;
  bool system1904 = false;
};

XlsxBook readXlsxBook(const Zip& zip) {
  std::string workbook;
  for (const auto& [id, rel] : relationshipsOf(zip, "")) {
    if (typeIs(rel.type, "officeDocument")) workbook = rel.target;
  }
  if (workbook.empty() && zip.has("xl/workbook.xml")) workbook = "xl/workbook.xml";
  if (workbook.empty() || !zip.has(workbook)) {
    fail("it is damaged or not an .xlsx or .ods workbook (it has no workbook part).");
  }
  XlsxBook book;
  const auto rels = relationshipsOf(zip, workbook);
  for (const auto& [id, rel] : rels) {
    if (typeIs(rel.type, "sharedStrings")) book.sharedStringsPart = rel.target;
    if (typeIs(rel.type, "styles")) book.stylesPart = rel.target;
  }
  auto xml = readXml(zip, workbook);
  const pugi::xml_node root = child(xml->doc, "workbook");
  const std::string_view date1904 = attribute(child(root, "workbookPr"), "date1904").value();
  book.system1904 = date1904 == "1" || date1904 == "true";
  for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
    if (!is(s, "sheet")) continue;
    const auto rel = rels.find(attribute(s, "id", true).value());
    // Chart and dialog sheets hold no cells.
    if (rel == rels.end() || !typeIs(rel->second.type, "worksheet")) continue;
    book.sheets.push_back({attribute(s, "name").value(), rel->second.target});
  }
  return book;
}

// The text of a shared or inline string: plain text, or runs of rich text; the phonetic
// runs (rPh) are not shown.
std::string richText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (is(c, "t")) {
      appendCharacterData(c, text);
    } else if (is(c, "r")) {
      appendCharacterData(child(c, "t"), text);
    }
  }
  flatten(text);
  return text;
}

std::vector<std::string> readSharedStrings(const Zip& zip, const std::string& part) {
  std::vector<std::string> strings;
  if (part.empty() || !zip.has(part)) return strings;
  auto xml = readXml(zip, part);
  for (pugi::xml_node si = child(xml->doc, "sst").first_child(); si; si = si.next_sibling()) {
    if (!is(si, "si")) continue;
    strings.push_back(richText(si));
  }
  return strings;
}

// The style of each cell format (the s attribute of a cell indexes this list).
std::vector<NumberStyle> readCellStyles(const Zip& zip, const std::string& part) {
  std::vector<NumberStyle> styles;
  if (part.empty() || !zip.has(part)) return styles;
  auto xml = readXml(zip, part);
  const pugi::xml_node root = child(xml->doc, "styleSheet");
  std::map<long, NumberStyle> custom;
  for (pugi::xml_node f = child(root, "numFmts").first_child(); f; f = f.next_sibling()) {
    if (is(f, "numFmt")) {
      custom[attribute(f, "numFmtId").as_int()] =
          styleOfFormatCode(attribute(f, "formatCode").value());
    }
  }
  for (pugi::xml_node xf = child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
    if (!is(xf, "xf")) continue;
    const long id = attribute(xf, "numFmtId").as_int();
    const auto c = custom.find(id);
    styles.push_back(c != custom.end() ? c->second : styleOfBuiltInFormat(id));
  }
  return styles;
}

// The column of a cell reference ("C5" is 3); 0 when it has no letters.
long long columnOf(std::string_view ref) {
  long long col = 0;
  for (char c : ref) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + (c - 'A' + 1);
    if (col > (1LL << 40)) return 0;
  }
  return col;
}

struct XlsxContext {
  std::vector<std::string> strings;
  std::vector<NumberStyle> styles;
  bool system1904 = false;
  std::string part;
};

// What a cell element holds, gathered in one pass over its attributes and children.
struct XlsxCell {
  bool hasRef = false;
  std::string_view ref;
  std::string_view type;
  unsigned style = 0;
  pugi::xml_node v;
  pugi::xml_node is;
};

XlsxCell partsOf(const pugi::xml_node& c) {
  XlsxCell cell;
  for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view n = localName(a.name());
    if (n == "r") {
      cell.hasRef = true;
      cell.ref = a.value();
    } else if (n == "t") {
      cell.type = a.value();
    } else if (n == "s") {
      cell.style = a.as_uint();
    }
  }
  for (pugi::xml_node k = c.first_child(); k; k = k.next_sibling()) {
    if (k.type() != pugi::node_element) continue;
    const std::string_view n = localName(k.name());
    if (n == "v") {
      cell.v = k;
    } else if (n == "is") {
      cell.is = k;
    }
  }
  return cell;
}

std::string xlsxCellText(const XlsxCell& cell, const XlsxContext& ctx) {
  const std::string_view type = cell.type;
  const std::string_view value = cell.v ? ownText(cell.v) : std::string_view();
  if (type == "inlineStr" && cell.is) return richText(cell.is);
  if (type == "s") {
    if (value.empty()) return {};
    std::size_t index = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (ec != std::errc() || ptr != value.data() + value.size() || index >= ctx.strings.size()) {
      fail("it is damaged (its part " + ctx.part + " refers to shared string " +
           std::string(value) + ", which it does not hold).");
    }
    return ctx.strings[index];
  }
  if (type == "b") {
    if (value.empty()) return {};
    return value == "0" || value == "false" ? "FALSE" : "TRUE";
  }
  if (type == "d") return isoDateText(value);
  std::string text(value);
  if (type == "str" || type == "e" || type == "inlineStr") {
    flatten(text);
    return text;
  }
  const std::optional<double> number = readDouble(value);
  if (!number) {
    flatten(text);
    return text;
  }
  const unsigned style = cell.style;
  if (style < ctx.styles.size() && ctx.styles[style] != NumberStyle::Number) {
    return serialText(*number, ctx.styles[style], ctx.system1904);
  }
  return shortestText(*number);
}

class XlsxRows {
 public:
  XlsxRows(const XlsxContext& ctx, SheetBuilder& out) : ctx_(ctx), out_(out) {}

  void add(const pugi::xml_node& row) {
    if (const pugi::xml_attribute r = attribute(row, "r")) {
      rowNo_ = r.as_llong();
      if (rowNo_ < 1 || rowNo_ > (1LL << 40)) {
        fail("it is damaged (its part " + ctx_.part + " holds a row numbered " + quoted(r.value()) +
             ").");
      }
    } else {
      ++rowNo_;
    }
    cells_.clear();
    long long col = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (!is(c, "c")) continue;
      const XlsxCell cell = partsOf(c);
      if (cell.hasRef) {
        col = columnOf(cell.ref);
        if (col == 0) {
          fail("it is damaged (its part " + ctx_.part + " holds a cell named " + quoted(cell.ref) +
               ").");
        }
      } else {
        ++col;
      }
      std::string text = xlsxCellText(cell, ctx_);
      if (!text.empty()) cells_.emplace_back(col, std::move(text));
    }
    out_.addRow(rowNo_, 1, cells_);
  }

 private:
  const XlsxContext& ctx_;
  SheetBuilder& out_;
  long long rowNo_ = 0;
  std::vector<std::pair<long long, std::string>> cells_;
};

// The whole worksheet as one document.
void readXlsxSheetWhole(const Zip& zip, const XlsxContext& ctx, SheetBuilder& out) {
  auto xml = readXml(zip, ctx.part);
  const pugi::xml_node root = child(xml->doc, "worksheet");
  if (!root) fail("it is damaged (its part " + ctx.part + " is not a worksheet).");
  XlsxRows rows(ctx, out);
  for (pugi::xml_node row = child(root, "sheetData").first_child(); row; row = row.next_sibling()) {
    if (is(row, "row")) rows.add(row);
  }
}

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

// The worksheet read in pieces of whole rows, so that a large sheet never stands in memory
// as one document: the pieces are cut after the rows' end tags and each is parsed by
// itself. Every cut that is not between two rows (an end tag inside a comment or a CDATA
// section) leaves a piece that does not parse; then, and for a part the cutting does not
// understand, the answer is false and nothing can be trusted of what was added to out.
bool readXlsxSheetInPieces(const Zip& zip, const XlsxContext& ctx, SheetBuilder& out) {
  std::unique_ptr<Zip::Stream> stream = zip.open(ctx.part);
  if (!stream) return false;
  constexpr std::size_t kPiece = 1 << 20;
  std::string buf;
  bool more = true;
  // The start tag of sheetData, with the namespace prefix the writer chose.
  std::size_t body = std::string::npos;
  std::string prefix;
  std::size_t from = 0;
  while (body == std::string::npos) {
    if (!more) return false;
    more = stream->readSome(buf, kPiece);
    if (buf.starts_with("\xFF\xFE") || buf.starts_with("\xFE\xFF")) return false;
    bool waiting = false;  // a start tag not yet read to its end
    for (std::size_t hit; (hit = buf.find("sheetData", from)) != std::string::npos;) {
      const std::size_t after = hit + 9;
      from = hit;
      waiting = true;
      if (after >= buf.size()) break;
      std::size_t lt = hit;
      while (lt > 0 && isNameChar(buf[lt - 1])) --lt;
      const bool prefixed = lt > 0 && buf[lt - 1] == ':';
      if (prefixed) {
        --lt;
        while (lt > 0 && isNameChar(buf[lt - 1])) --lt;
      }
      if (lt > 0 && buf[lt - 1] == '<' && (prefixed || lt == hit) &&
          std::string_view(" \t\r\n/>").find(buf[after]) != std::string_view::npos) {
        const std::size_t gt = buf.find('>', after);
        if (gt == std::string::npos) break;
        if (buf[gt - 1] == '/') return true;  // an empty sheet
        prefix = buf.substr(lt, hit - lt);
        body = gt + 1;
        break;
      }
      from = after;
      waiting = false;
    }
    if (!waiting && buf.size() > 9) from = std::max(from, buf.size() - 9);
  }
  buf.erase(0, body);
  const std::string rowEnd = "</" + prefix + "row>";
  const std::string dataEnd = "</" + prefix + "sheetData>";
  XlsxRows rows(ctx, out);
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single |
                           pugi::parse_embed_pcdata | pugi::parse_fragment;
  auto parse = [&](std::size_t size) {
    const pugi::xml_parse_result result = doc.load_buffer_inplace(buf.data(), size, options);
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!result) return false;
    for (pugi::xml_node row = doc.first_child(); row; row = row.next_sibling()) {
      if (is(row, "row")) rows.add(row);
    }
    return true;
  };
  std::size_t searched = 0;  // the bytes of buf already searched for the end of sheetData
  while (true) {
    const std::size_t end = buf.find(dataEnd, searched);
    if (end != std::string::npos) return parse(end);
    searched = buf.size() >= dataEnd.size() ? buf.size() - dataEnd.size() + 1 : 0;
    const std::size_t last = buf.rfind(rowEnd);
    if (last != std::string::npos && last + rowEnd.size() > kPiece / 2) {
      const std::size_t size = last + rowEnd.size();
      if (!parse(size)) return false;
      buf.erase(0, size);
      searched = searched > size ? searched - size : 0;
    }
    if (!more) return false;
    more = stream->readSome(buf, kPiece);
  }
}

void readXlsxSheet(const Zip& zip, const XlsxBook& book, const XlsxSheet& sheet,
                   SheetBuilder& out) {
  XlsxContext ctx;
  ctx.strings = readSharedStrings(zip, book.sharedStringsPart);
  ctx.styles = readCellStyles(zip, book.stylesPart);
  ctx.system1904 = book.system1904;
  ctx.part = sheet.part;
  if (readXlsxSheetInPieces(zip, ctx, out)) return;
  // The whole document tells what is wrong, if anything is.
  out = SheetBuilder();
  readXlsxSheetWhole(zip, ctx, out);
}

class XlsxWorkbook : public Workbook {
 public:
  explicit XlsxWorkbook(std::unique_ptr<Zip> zip) : zip_(std::move(zip)) {
    book_ = readXlsxBook(*zip_);
    for (const XlsxSheet& s : book_.sheets) names_.push_back(s.name);
  }
  const std::vector<std::string>& names() const override { return names_; }
  void readSheet(std::size_t index, SheetBuilder& out) override {
    readXlsxSheet(*zip_, book_, book_.sheets[index], out);
  }

 private:
  std::unique_ptr<Zip> zip_;
  XlsxBook book_;
  std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<Workbook> openXlsx(std::unique_ptr<Zip> zip) {
  return std::make_unique<XlsxWorkbook>(std::move(zip));
}

}  // namespace tabrix::workbook
