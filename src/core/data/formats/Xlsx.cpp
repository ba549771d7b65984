// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "app/NumericText.h"
#include "app/Translate.h"
#include "data/formats/CellText.h"
#include "data/formats/SheetText.h"
#include "data/formats/WorkbookError.h"
#include "data/formats/Xml.h"
#include "data/formats/Zip.h"

namespace tabrix::workbook {

namespace {

// The folder of a part name, with its trailing slash: "xl/workbook.xml" gives "xl/", and a name
// with no slash gives the empty string.
std::string folderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder unless it starts
// with a slash; "." and ".." steps resolved.
std::string resolveTarget(const std::string& sourceFolder, std::string target) {
  // For example, folder "xl/worksheets/" with target "../media/a.png" splits into xl, worksheets,
  // .., media, a.png and comes out as "xl/media/a.png". A ".." with no step left to remove is
  // dropped.
  std::string path = target.starts_with('/') ? target.substr(1) : sourceFolder + target;
  std::vector<std::string> steps;
  std::size_t from = 0;
  // The loop runs once more when from reaches the end, to take the step after the last slash;
  // empty steps from doubled or trailing slashes are skipped.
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
  // The relationship part sits in a _rels folder beside its part: "xl/workbook.xml" maps to
  // "xl/_rels/workbook.xml.rels", and the package root "" maps to "_rels/.rels".
  const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::map<std::string, Relationship> out;
  std::optional<std::string> bytes = zip.read(rels);
  if (!bytes) return out;
  auto xml = parseXml(std::move(*bytes), rels);
  for (pugi::xml_node r = child(xml->doc, "Relationships").first_child(); r; r = r.next_sibling()) {
    if (!is(r, "Relationship")) continue;
    // External targets point outside the package, so they never name a part to read.
    if (std::string_view(attribute(r, "TargetMode").value()) == "External") continue;
    out[attribute(r, "Id").value()] = {attribute(r, "Type").value(),
                                       resolveTarget(folder, attribute(r, "Target").value())};
  }
  return out;
}

bool typeIs(const std::string& type, std::string_view kind) {
  // The type must end with "/" followed by kind. So ".../relationships/worksheet" matches
  // "worksheet", but a type equal to kind, or one ending in those letters without the slash, does
  // not.
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

struct XlsxSheet {
  std::string name;
  std::string part;
  bool hidden = false;
};

struct XlsxBook {
  std::vector<XlsxSheet> sheets;
  // This is an index into sheets, not into the workbook's sheet elements. It stays unset when the
  // sheet on show is not a worksheet.
  std::optional<std::size_t> active;  // among sheets
  std::string sharedStringsPart;
  std::string stylesPart;
  bool system1904 = false;
};

XlsxBook readXlsxBook(const Zip& zip) {
  std::string workbook;
  // The relationships are visited in id order, so if several point at an office document, the one
  // with the greatest id wins. A package without any falls back to the usual workbook path.
  for (const auto& [id, rel] : relationshipsOf(zip, "")) {
    if (typeIs(rel.type, "officeDocument")) workbook = rel.target;
  }
  if (workbook.empty() && zip.has("xl/workbook.xml")) workbook = "xl/workbook.xml";
  if (workbook.empty() || !zip.has(workbook)) {
    fail(translate("Data",
                   "it is damaged or not an .xlsx or .ods workbook (it has no workbook part)."));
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
  // When this is set, cell serial numbers count from 1904 instead of 1900; it is passed to
  // serialText for dated cells.
  book.system1904 = date1904 == "1" || date1904 == "true";
  // The workbook's view names its sheet on show by its place among all its sheets.
  const pugi::xml_attribute activeTab =
      attribute(child(child(root, "bookViews"), "workbookView"), "activeTab");
  // With no activeTab, the first sheet is the one on show.
  const long long activePlace = activeTab ? activeTab.as_llong(-1) : 0;
  long long place = -1;
  for (pugi::xml_node s = child(root, "sheets").first_child(); s; s = s.next_sibling()) {
    if (!is(s, "sheet")) continue;
    // place counts every sheet element, chart sheets included, so it stays in step with activeTab
    // even though only worksheets are kept.
    ++place;
    // Passing true matches only a prefixed attribute such as r:id, never a bare id.
    const auto rel = rels.find(attribute(s, "id", true).value());
    // Chart and dialog sheets hold no cells.
    if (rel == rels.end() || !typeIs(rel->second.type, "worksheet")) continue;
    const std::string_view state = attribute(s, "state").value();
    if (place == activePlace) book.active = book.sheets.size();
    book.sheets.push_back({attribute(s, "name").value(), rel->second.target,
                           state == "hidden" || state == "veryHidden"});
  }
  return book;
}

// The text of a shared or inline string: plain text, or runs of rich text; the phonetic
// runs (rPh) are not shown.
std::string richText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    // Only t children and the t inside each r run are read, so an rPh run and its text never reach
    // the result.
    if (is(c, "t")) {
      appendCharacterData(c, text);
    } else if (is(c, "r")) {
      appendCharacterData(child(c, "t"), text);
    }
  }
  decodeEscapes(text);
  flatten(text);
  return text;
}

std::vector<std::string> readSharedStrings(const Zip& zip, const std::string& part) {
  std::vector<std::string> strings;
  // A workbook with no shared string part yields an empty list, and any s cell then fails its
  // index check.
  if (part.empty() || !zip.has(part)) return strings;
  auto xml = readXml(zip, part);
  for (pugi::xml_node si = child(xml->doc, "sst").first_child(); si; si = si.next_sibling()) {
    if (!is(si, "si")) continue;
    // Each si element takes the next index, so positions in this list are the indices that s cells
    // give.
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
    // A custom format replaces the built-in meaning of the same id in the lookup below.
    if (is(f, "numFmt")) {
      custom[attribute(f, "numFmtId").as_int()] =
          styleOfFormatCode(attribute(f, "formatCode").value());
    }
  }
  for (pugi::xml_node xf = child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
    if (!is(xf, "xf")) continue;
    const long id = attribute(xf, "numFmtId").as_int();
    const auto c = custom.find(id);
    // One entry is pushed for every xf, so a cell's s value indexes this list directly.
    styles.push_back(c != custom.end() ? c->second : styleOfBuiltInFormat(id));
  }
  return styles;
}

// The column of a cell reference ("C5" is 3); 0 when it has no letters.
long long columnOf(std::string_view ref) {
  long long col = 0;
  for (char c : ref) {
    // Lowercase letters count as their capitals: "aa3" is column 27, computed as 1 * 26 + 1.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + (c - 'A' + 1);
    // A letter run worth more than 2^40 returns 0, which the caller treats as a malformed
    // reference instead of letting the value overflow.
    if (col > (1LL << 40)) return 0;
  }
  return col;
}

struct XlsxContext {
  std::vector<std::string> strings;
  std::vector<NumberStyle> styles;
  bool system1904 = false;
  std::string part;
  std::string sheetName;
};

// What a cell element holds, gathered as the sheet streams past.
struct XlsxCell {
  long long col = 0;
  std::string type;
  unsigned style = 0;
  bool hasValue = false;   // a v element
  bool hasInline = false;  // an is element
  bool hasFormula = false;
  std::string value;  // the v element's text, or the inline string's
};

// The cell is taken by reference because the value is moved out for inline, str, e and unparsed
// texts; the cell's value is not usable afterwards.
std::string xlsxCellText(XlsxCell& cell, const XlsxContext& ctx) {
  const std::string_view type = cell.type;
  std::string& value = cell.value;
  if (type == "inlineStr" && cell.hasInline) {
    decodeEscapes(value);
    flatten(value);
    return std::move(value);
  }
  if (type == "s") {
    // An s cell with no value is blank. Any other value must be a whole index below the number of
    // shared strings, so "12" with ten strings is damage.
    if (value.empty()) return {};
    std::size_t index = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (ec != std::errc() || ptr != value.data() + value.size() || index >= ctx.strings.size()) {
      fail(fillIn(translate("Data",
                            "it is damaged (its part %1 refers to shared string %2, which "
                            "it does not hold)."),
                  {ctx.part, value}));
    }
    return ctx.strings[index];
  }
  if (type == "b") {
    if (value.empty()) return {};
    // Any nonempty value other than "0" or "false" reads as TRUE.
    return value == "0" || value == "false" ? "FALSE" : "TRUE";
  }
  if (type == "d") return isoDateText(value);
  if (type == "str" || type == "e" || type == "inlineStr") {
    // Error texts are kept as written, without escape decoding.
    if (type != "e") decodeEscapes(value);
    flatten(value);
    return std::move(value);
  }
  const std::optional<double> number = readDouble(value);
  // A numeric cell whose value does not read as a number keeps its raw text.
  if (!number) {
    flatten(value);
    return std::move(value);
  }
  const unsigned style = cell.style;
  // A style index past the end of the list, or a plain number style, gives the shortest decimal
  // text; other styles turn the serial into date or time text.
  if (style < ctx.styles.size() && ctx.styles[style] != NumberStyle::Number) {
    return serialText(*number, ctx.styles[style], ctx.system1904);
  }
  return shortestText(*number);
}

// The worksheet streamed through once, element by element, so that its time is linear in
// its XML and no part of it stands in memory whole. What is kept: the rows that hold a
// value. A sheet that declares far more empty rows and cells than it holds values is
// refused as soon as that is plain, and a cell's text as soon as it is longer than any cell
// can be.
class XlsxSheetReader : public XmlHandler {
 public:
  // ctx is held by reference, so it must outlive the reader; readXlsxSheet keeps it on its stack
  // for the whole read.
  XlsxSheetReader(const XlsxContext& ctx, SheetBuilder& out) : ctx_(ctx), out_(out) {}

  void read(const Zip& zip) {
    std::unique_ptr<Zip::Stream> stream = zip.open(ctx_.part);
    if (!stream)
      fail(fillIn(translate("Data", "it is damaged (its part %1 is missing)."), {ctx_.part}));
    XmlStream xml(ctx_.part, *this);
    std::string buf;
    bool more = true;
    while (more) {
      buf.clear();
      // Pieces of at most 64 KiB are fed in turn. The piece read when readSome reports the end is
      // fed with last set, so expat can check that the document is complete.
      more = stream->readSome(buf, 1 << 16);
      xml.feed(buf, !more);
    }
    if (!sawRoot_)
      fail(fillIn(translate("Data", "it is damaged (its part %1 is not a worksheet)."),
                  {ctx_.part}));
    // Duplicate rows can only be found once every row number is known, so this check runs after
    // parsing.
    checkRowsOnce();
  }

  void start(std::string_view name, const char** atts) override {
    ++depth_;
    const std::string_view local = localName(name);
    // The depths are: 1 the worksheet, 2 sheetData, 3 row, 4 c, 5 v, f or is, 6 t or r in an
    // inline string, 7 t inside a run. Anything below a depth-2 element other than sheetData is
    // ignored.
    if (depth_ == 1) {
      if (local != "worksheet")
        fail(fillIn(translate("Data", "it is damaged (its part %1 is not a worksheet)."),
                    {ctx_.part}));
      sawRoot_ = true;
    } else if (depth_ == 2) {
      inData_ = local == "sheetData";
    } else if (!inData_) {
      return;
    } else if (depth_ == 3) {
      if (local == "row") startRow(atts);
    } else if (depth_ == 4) {
      if (inRow_ && local == "c") startCell(atts);
    } else if (inCell_) {
      if (depth_ == 5) {
        if (local == "v") {
          cell_.hasValue = true;
          cell_.value.clear();
          capture_ = true;
        } else if (local == "f") {
          cell_.hasFormula = true;
        } else if (local == "is") {
          cell_.hasInline = true;
          cell_.value.clear();
          inInline_ = true;
        }
      } else if (inInline_ && local == "t" && (depth_ == 6 || (depth_ == 7 && inRun_))) {
        capture_ = true;
      } else if (inInline_ && depth_ == 6 && local == "r") {
        inRun_ = true;
      }
    }
  }

  void end() override {
    if (inData_) {
      if (depth_ == 3 && inRow_) {
        endRow();
      } else if (depth_ == 4 && inCell_) {
        endCell();
      } else if (depth_ == 5) {
        inInline_ = false;
      } else if (depth_ == 6) {
        inRun_ = false;
      }
      // Capture stops at the close of any element in sheetData, so text that follows a closed v or
      // t is never appended.
      capture_ = false;
    }
    // Closing sheetData turns off data handling for the worksheet elements that follow it.
    if (depth_ == 2) inData_ = false;
    --depth_;
  }

  void text(std::string_view s) override {
    if (!capture_) return;
    // Expat may deliver one text in several pieces, so the running length is checked before each
    // piece is added.
    if (cell_.value.size() + s.size() > kMostCellBytes) tooLong(ctx_.sheetName, rowNo_, cell_.col);
    cell_.value += s;
  }

 private:
  void startRow(const char** atts) {
    inRow_ = true;
    const char* r = attributeOf(atts, "r");
    if (r) {
      const std::string_view text(r);
      long long n = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      // A row number must fill the whole attribute and lie from 1 to 2^40, so "7a" or "0" is
      // damage. A row with no r takes the number after the previous row.
      if (ec != std::errc() || ptr != text.data() + text.size() || n < 1 || n > (1LL << 40)) {
        fail(fillIn(translate("Data", "it is damaged (its part %1 holds a row numbered %2)."),
                    {ctx_.part, quoted(r)}));
      }
      rowNo_ = n;
    } else {
      ++rowNo_;
    }
    // Because the test is <=, a repeated number also counts as out of order, so rows that strictly
    // rise need no duplicate search.
    if (!rowNos_.empty() && rowNo_ <= rowNos_.back()) rowsUnordered_ = true;
    rowNos_.push_back(rowNo_);
    cells_.clear();
    cols_.clear();
    colsUnordered_ = false;
    col_ = 0;
    rowValues_ = 0;
  }

  void endRow() {
    inRow_ = false;
    // A row whose columns only rose cannot repeat one, because an equal column also sets
    // colsUnordered_.
    if (colsUnordered_) {
      std::sort(cols_.begin(), cols_.end());
      const auto twice = std::adjacent_find(cols_.begin(), cols_.end());
      if (twice != cols_.end())
        givenTwice(fillIn(translate("Data", "it is damaged (its sheet %1 gives cell %2 twice)."),
                          {quoted(ctx_.sheetName), cellName(rowNo_, *twice)}));
    }
    // A row with no values counts as one blank element toward the mostly-empty limit, but it is
    // still passed to the builder.
    if (rowValues_ == 0) ++blanks_;
    out_.addRow(rowNo_, 1, cells_);
    checkNotMostlyEmpty();
  }

  void startCell(const char** atts) {
    inCell_ = true;
    cell_ = XlsxCell();
    const char* ref = nullptr;
    for (const char** a = atts; *a; a += 2) {
      const std::string_view n = localName(a[0]);
      if (n == "r") {
        ref = a[1];
      } else if (n == "t") {
        cell_.type = a[1];
      } else if (n == "s") {
        const std::string_view s(a[1]);
        // A style that does not parse leaves the style at 0.
        std::from_chars(s.data(), s.data() + s.size(), cell_.style);
      }
    }
    if (ref) {
      col_ = columnOf(ref);
      if (col_ == 0) {
        fail(fillIn(translate("Data", "it is damaged (its part %1 holds a cell named %2)."),
                    {ctx_.part, quoted(ref)}));
      }
    } else {
      // A cell without r takes the column after the previous cell in its row, starting at 1.
      ++col_;
    }
    cell_.col = col_;
    if (!cols_.empty() && col_ <= cols_.back()) colsUnordered_ = true;
    cols_.push_back(col_);
  }

  void endCell() {
    inCell_ = false;
    std::string text = xlsxCellText(cell_, ctx_);
    if (text.empty()) {
      ++blanks_;
      // Only a formula with no v element at all is noted; a formula whose saved value is empty is
      // just a blank.
      if (cell_.hasFormula && !cell_.hasValue) out_.noteUnsavedFormula(rowNo_, cell_.col);
      checkNotMostlyEmpty();
      return;
    }
    ++values_;
    ++rowValues_;
    cells_.emplace_back(cell_.col, std::move(text));
  }

  // A row given twice (the rows out of their order) is damage, as a cell given twice is.
  void checkRowsOnce() {
    if (!rowsUnordered_) return;
    std::sort(rowNos_.begin(), rowNos_.end());
    const auto twice = std::adjacent_find(rowNos_.begin(), rowNos_.end());
    if (twice != rowNos_.end())
      givenTwice(fillIn(translate("Data", "it is damaged (its sheet %1 gives row %2 twice)."),
                        {quoted(ctx_.sheetName), decimalText(*twice)}));
  }

  [[noreturn]] void givenTwice(const std::string& why) { fail(why); }

  void checkNotMostlyEmpty() {
    // This runs after each blank, so a sheet is refused while it streams. Both limits must be
    // passed: more than kMostBlankElements blanks in all, and a whole-number quotient of blanks_
    // by kBlanksPerValue above the number of values.
    if (blanks_ > kMostBlankElements && blanks_ / kBlanksPerValue > values_) {
      fail(fillIn(translate("Data",
                            "its sheet %1 is mostly empty: it declares at least %2 empty "
                            "rows and cells beside only %3 cells that hold a value."),
                  {quoted(ctx_.sheetName), decimalText(blanks_), decimalText(values_)}) +
           " " + translateMarked("Data", kEmptyAdvice));
    }
  }

  const XlsxContext& ctx_;
  SheetBuilder& out_;
  int depth_ = 0;
  bool sawRoot_ = false;
  bool inData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inInline_ = false;
  bool inRun_ = false;
  bool capture_ = false;
  long long rowNo_ = 0;
  long long col_ = 0;
  long long rowValues_ = 0;
  long long values_ = 0;
  long long blanks_ = 0;
  XlsxCell cell_;
  std::vector<std::pair<long long, std::string>> cells_;
  std::vector<long long> cols_;
  bool colsUnordered_ = false;
  std::vector<long long> rowNos_;
  bool rowsUnordered_ = false;
};

void readXlsxSheet(const Zip& zip, const XlsxBook& book, const XlsxSheet& sheet,
                   SheetBuilder& out) {
  XlsxContext ctx;
  ctx.strings = readSharedStrings(zip, book.sharedStringsPart);
  ctx.styles = readCellStyles(zip, book.stylesPart);
  ctx.system1904 = book.system1904;
  ctx.part = sheet.part;
  ctx.sheetName = sheet.name;
  // Shared strings and styles are read again on every sheet read, and ctx lives until read
  // returns.
  XlsxSheetReader(ctx, out).read(zip);
}

class XlsxWorkbook : public Workbook {
 public:
  explicit XlsxWorkbook(std::unique_ptr<Zip> zip) : zip_(std::move(zip)) {
    book_ = readXlsxBook(*zip_);
    // Names and hidden flags are filled in sheet order, so an index into them is an index into
    // book_.sheets.
    for (const XlsxSheet& s : book_.sheets) {
      names_.push_back(s.name);
      hidden_.push_back(s.hidden);
    }
    active_ = book_.active;
  }
  void readSheet(std::size_t index, SheetBuilder& out) override {
    // index picks from book_.sheets, which holds only worksheets, in the workbook's order.
    readXlsxSheet(*zip_, book_, book_.sheets[index], out);
  }

 private:
  std::unique_ptr<Zip> zip_;
  XlsxBook book_;
};

}  // namespace

std::unique_ptr<Workbook> openXlsx(std::unique_ptr<Zip> zip) {
  return std::make_unique<XlsxWorkbook>(std::move(zip));
}

}  // namespace tabrix::workbook
