// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/Ods.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Translate.h"
#include "data/formats/CellText.h"
#include "data/formats/SheetText.h"
#include "data/formats/WorkbookError.h"
#include "data/formats/Xml.h"
#include "data/formats/Zip.h"

namespace tabrix::workbook {

namespace {

// Upper bound on any repeat count read from a row or cell attribute, so that one declared repeat
// cannot push the row and column arithmetic anywhere near the range of long long.
constexpr long long kMostRepeats = 1LL << 31;

// A missing attribute reads as 1, and the clamp lifts 0 or negative counts to 1 and caps large
// ones, so a declared 5000000000 becomes 2147483648.
long long repeatOf(const pugi::xml_node& node, const char* name) {
  const long long n = node.attribute(name).as_llong(1);
  return std::clamp(n, 1LL, kMostRepeats);
}

// Appends the visible text under node. Text and CDATA go in as they are; an s element adds its
// text:c count of blanks, clamped to 1..1000, so text:c="3" adds three; tabs and line breaks add
// one blank. Any other element is walked recursively, except annotations and notes, which are
// skipped so that a comment attached to a cell never enters its value.
void appendParagraph(const pugi::xml_node& node, std::string& out) {
  out += node.value();
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (is(c, "s")) {
      out.append(static_cast<std::size_t>(std::clamp(c.attribute("text:c").as_int(1), 1, 1000)),
                 ' ');
    } else if (is(c, "tab") || is(c, "line-break")) {
      out += ' ';
    } else if (c.type() == pugi::node_element && !is(c, "annotation") && !is(c, "note")) {
      appendParagraph(c, out);
    }
  }
}

// Joins the cell's p and h children with one blank between them and ignores its other children; a
// cell without paragraphs gives an empty text.
std::string paragraphsOf(const pugi::xml_node& cell) {
  std::string text;
  bool first = true;
  for (pugi::xml_node p = cell.first_child(); p; p = p.next_sibling()) {
    if (!is(p, "p") && !is(p, "h")) continue;
    if (!first) text += ' ';
    first = false;
    appendParagraph(p, text);
  }
  return text;
}

// The text is chosen by value type. The calcext error mark is checked first so that an error
// result reads as its shown text, whatever office:value-type says. Numbers use office:value and
// fall back to the shown text when it is missing. A boolean is TRUE only for "true" or "1", else
// FALSE. A string-value attribute is preferred over the paragraphs.
std::string odsCellText(const pugi::xml_node& cell) {
  const std::string_view type = cell.attribute("office:value-type").value();
  std::string text;
  if (std::string_view(cell.attribute("calcext:value-type").value()) == "error") {
    text = paragraphsOf(cell);
  } else if (type == "float" || type == "percentage" || type == "currency") {
    const pugi::xml_attribute value = cell.attribute("office:value");
    text = value ? numberText(value.value()) : paragraphsOf(cell);
  } else if (type == "date") {
    text = isoDateText(cell.attribute("office:date-value").value());
  } else if (type == "time") {
    text = durationText(cell.attribute("office:time-value").value());
  } else if (type == "boolean") {
    const std::string_view value = cell.attribute("office:boolean-value").value();
    text = value == "true" || value == "1" ? "TRUE" : "FALSE";
  } else if (const pugi::xml_attribute value = cell.attribute("office:string-value")) {
    text = value.value();
  } else {
    text = paragraphsOf(cell);
  }
  flatten(text);
  return text;
}

// Walks the rows of a table in document order, recursing into header-row, row and group containers
// so that grouped rows keep their place. rowNo is the count of rows consumed so far and is shared
// across the recursion, and cells is one buffer reused for every row.
void readOdsRows(const pugi::xml_node& parent, long long& rowNo, SheetBuilder& out,
                 std::vector<std::pair<long long, std::string>>& cells) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (is(node, "table-row")) {
      const long long repeat = repeatOf(node, "table:number-rows-repeated");
      cells.clear();
      long long col = 0;
      for (pugi::xml_node cell = node.first_child(); cell; cell = cell.next_sibling()) {
        // Covered (merged-away) cells are kept so that they still take up their columns and later
        // cells keep their positions.
        if (!is(cell, "table-cell") && !is(cell, "covered-table-cell")) continue;
        const long long n = repeatOf(cell, "table:number-columns-repeated");
        std::string text = odsCellText(cell);
        // A formula cell with no text had no saved result; it is reported at its 1-based row and
        // column.
        if (text.empty() && cell.attribute("table:formula")) {
          out.noteUnsavedFormula(rowNo + 1, col + 1);
        }
        if (!text.empty()) {
          // A run of equal cells is spelled out up to the field limit; past it only its
          // last column counts, for the sheet's width.
          for (long long k = 1; k <= n; ++k) {
            // With col = kFieldCap - 2 and n = 10, k = 1 and 2 give columns kFieldCap - 1 and
            // kFieldCap; k = 3 goes past the cap, so one pair at column col + 10 is added and the
            // run stops, still recording the run's true last column.
            if (col + k > kFieldCap) {
              cells.emplace_back(col + n, text);
              break;
            }
            cells.emplace_back(col + k, text);
          }
        }
        // The column advances by the whole repeat even for empty cells, so an empty run still
        // shifts the cells after it.
        col += n;
      }
      // The row number passed is 1-based, and rowNo advances by the repeat even for empty rows, so
      // later rows keep their true numbers.
      out.addRow(rowNo + 1, repeat, cells);
      rowNo += repeat;
    } else if (is(node, "table-header-rows") || is(node, "table-rows") ||
               is(node, "table-row-group")) {
      readOdsRows(node, rowNo, out, cells);
    }
  }
}

// A workbook without a manifest is not checked. Any file entry that carries encryption data
// refuses the whole workbook.
void checkOdsNotEncrypted(const Zip& zip) {
  const std::string name = "META-INF/manifest.xml";
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) return;
  auto xml = parseXml(std::move(*bytes), name);
  for (pugi::xml_node e = child(xml->doc, "manifest").first_child(); e; e = e.next_sibling()) {
    if (is(e, "file-entry") && child(e, "encryption-data")) {
      fail(translate("Data",
                     "it is protected by a password (an encrypted workbook). Save a copy "
                     "without the password and open that."));
    }
  }
}

// The automatic table styles that hide their table (table:display="false").
std::set<std::string> hiddenTableStyles(const pugi::xml_document& content) {
  // Only automatic styles of the table family are looked at, and a table counts as hidden only
  // when its style's table-properties say display="false".
  std::set<std::string> hidden;
  const pugi::xml_node styles = child(child(content, "document-content"), "automatic-styles");
  for (pugi::xml_node s = styles.first_child(); s; s = s.next_sibling()) {
    if (!is(s, "style") || std::string_view(s.attribute("style:family").value()) != "table") {
      continue;
    }
    const pugi::xml_node properties = child(s, "table-properties");
    if (std::string_view(properties.attribute("table:display").value()) == "false") {
      hidden.insert(s.attribute("style:name").value());
    }
  }
  return hidden;
}

// The table the workbook was left showing, as its view settings name it; empty when they
// do not.
std::string activeTableName(const Zip& zip) {
  const std::string name = "settings.xml";
  std::optional<std::string> bytes = zip.read(name);
  if (!bytes) return {};
  auto xml = parseXml(std::move(*bytes), name);
  // Searches the whole settings document depth first; the first config-item named ActiveTable
  // wins.
  const pugi::xml_node item = xml->doc.find_node([](const pugi::xml_node& n) {
    return is(n, "config-item") && std::string_view(attribute(n, "name").value()) == "ActiveTable";
  });
  return item ? std::string(item.child_value()) : std::string();
}

class OdsWorkbook : public Workbook {
 public:
  explicit OdsWorkbook(std::unique_ptr<Zip> zip) : zip_(std::move(zip)) {
    // The encryption check runs before content.xml is parsed, so an encrypted workbook gets its
    // own message rather than failing as unreadable XML.
    checkOdsNotEncrypted(*zip_);
    content_ = readXml(*zip_, "content.xml");
    const pugi::xml_node spreadsheet =
        child(child(child(content_->doc, "document-content"), "body"), "spreadsheet");
    if (!spreadsheet) {
      fail(translate("Data",
                     "it is damaged or not an .xlsx or .ods workbook (its content is not a "
                     "spreadsheet)."));
    }
    const std::set<std::string> hiddenStyles = hiddenTableStyles(content_->doc);
    const std::string activeName = activeTableName(*zip_);
    for (pugi::xml_node t = spreadsheet.first_child(); t; t = t.next_sibling()) {
      if (!is(t, "table")) continue;
      tables_.push_back(t);
      names_.push_back(t.attribute("table:name").value());
      // tables_, names_ and hidden_ grow together, so one index addresses the same table in all
      // three.
      hidden_.push_back(hiddenStyles.count(t.attribute("table:style-name").value()) > 0);
      // The first table whose name matches is taken; when none matches, or the settings name none,
      // active_ stays empty.
      if (!active_ && !activeName.empty() && names_.back() == activeName) {
        active_ = names_.size() - 1;
      }
    }
  }
  void readSheet(std::size_t index, SheetBuilder& out) override {
    long long rowNo = 0;
    std::vector<std::pair<long long, std::string>> cells;
    // Every read starts from row 0 with an empty buffer, so the same sheet can be read again.
    readOdsRows(tables_[index], rowNo, out, cells);
  }

 private:
  std::unique_ptr<Zip> zip_;
  // Holds the parsed content.xml; the nodes in tables_ point into it, so it must live as long as
  // they do.
  std::unique_ptr<XmlPart> content_;
  std::vector<pugi::xml_node> tables_;
};

}  // namespace

// The archive is handed over to the workbook, which keeps it open for as long as the workbook
// lives.
std::unique_ptr<Workbook> openOds(std::unique_ptr<Zip> zip) {
  return std::make_unique<OdsWorkbook>(std::move(zip));
}

}  // namespace tabrix::workbook
