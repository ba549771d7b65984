// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Workbooks.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tabrix::test {

void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& parts) {
  int code = 0;
  // ZIP_TRUNCATE makes an existing file at path start empty instead of being added to.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : parts) {
    // With 0 as the last argument libzip neither copies nor frees the bytes; they are read at
    // zip_close, so parts must live until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // When zip_file_add fails the source is still the caller's to free, and zip_discard drops
      // the unfinished archive.
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + name + " to " + path);
    }
  }
  // zip_close writes everything; when it fails the handle stays open and must still be discarded.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw std::runtime_error("cannot write " + path);
  }
}

namespace {

// Namespace of the workbook, sheet, shared string and style parts.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The bytes of a sheet part made piece by piece as libzip reads them.
struct StreamedPart {
  std::string head, tail;
  // Points at the caller's function, which must outlive zip_close, where the reads happen.
  const std::function<bool(std::string&)>* next = nullptr;
  std::string pending;
  // How much of pending has already been handed to libzip.
  std::size_t at = 0;
  int stage = 0;  // 0 head, 1 rows, 2 tail, 3 done
  // Holds the error that ZIP_SOURCE_ERROR reports.
  zip_error_t error;

  // Moves on to the next non-empty piece: head once, then each piece next yields, then tail once.
  // An empty piece from next is skipped by the loop rather than ending the rows; false comes only
  // when all stages are spent.
  bool refill() {
    pending.clear();
    at = 0;
    while (pending.empty() && stage < 3) {
      if (stage == 0) {
        pending = head;
        stage = 1;
      } else if (stage == 1) {
        // next appends to the cleared pending; when it returns false whatever it appended is still
        // sent before the tail.
        if (!(*next)(pending)) stage = 2;
      } else {
        pending = tail;
        stage = 3;
      }
    }
    return !pending.empty();
  }

  // libzip drives the source through these commands: OPEN resets to the head, READ fills its
  // buffer, STAT says nothing is known in advance.
  static zip_int64_t callback(void* data, void* out, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* self = static_cast<StreamedPart*>(data);
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        self->stage = 0;
        self->pending.clear();
        self->at = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        zip_uint64_t done = 0;
        auto* to = static_cast<char*>(out);
        // Fills the buffer across piece boundaries: with length 8 and pending "abc", 3 bytes come
        // from it and 5 from the next piece. A count below length, down to 0, tells libzip the
        // data has ended.
        while (done < length) {
          if (self->at == self->pending.size() && !self->refill()) break;
          const std::size_t n = std::min<std::size_t>(self->pending.size() - self->at,
                                                      static_cast<std::size_t>(length - done));
          std::copy_n(self->pending.data() + self->at, n, to + done);
          self->at += n;
          done += n;
        }
        return static_cast<zip_int64_t>(done);
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(out);
        // zip_stat_init marks every field invalid, so libzip learns the size and CRC only by
        // reading.
        zip_stat_init(st);
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->error, out, length);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // Lists the commands this callback handles; -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        // Any other command is refused with an error libzip can read back through
        // ZIP_SOURCE_ERROR.
        zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

}  // namespace

void writeXlsxStreamed(const std::string& path, const std::string& name,
                       const std::function<bool(std::string&)>& next) {
  // An XML comment is still well-formed inside sheetData, and its text is unlikely to appear in
  // any other part.
  const std::string marker = "<!--ROWS-->";
  const std::string scratch = path + ".parts";
  // The other parts as writeXlsx makes them, around a sheet whose rows are a marker.
  writeXlsx(scratch, {{name, marker, ""}});
  int code = 0;
  zip_t* in = zip_open(scratch.c_str(), ZIP_RDONLY, &code);
  if (!in) throw std::runtime_error("cannot read " + scratch);
  std::vector<std::pair<std::string, std::string>> parts;
  // Only small parts are held in memory here, since the sheet holds just the marker.
  for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(in, static_cast<zip_uint64_t>(i), 0, &st);
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(in, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, bytes.data(), bytes.size());
    zip_fclose(f);
    parts.emplace_back(st.name, std::move(bytes));
  }
  zip_discard(in);
  std::remove(scratch.c_str());

  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) throw std::runtime_error("cannot create " + path);
  // sheet must live until zip_close, which calls back into it.
  StreamedPart sheet;
  zip_error_init(&sheet.error);
  sheet.next = &next;
  for (const auto& [part, bytes] : parts) {
    zip_source_t* source = nullptr;
    const std::size_t cut = bytes.find(marker);
    // Only the sheet part holds the marker. Its text
    // "...<sheetData><!--ROWS--></sheetData></worksheet>" splits into a head ending with
    // <sheetData> and a tail starting with </sheetData>.
    if (cut != std::string::npos) {
      sheet.head = bytes.substr(0, cut);
      sheet.tail = bytes.substr(cut + marker.size());
      source = zip_source_function(zip, &StreamedPart::callback, &sheet);
    } else {
      // parts lives to the end of the function, past zip_close, as the unowned buffer requires.
      source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    }
    if (!source || zip_file_add(zip, part.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + part + " to " + path);
    }
  }
  // The rows are produced here, while zip_close reads the sheet's source.
  const bool closed = zip_close(zip) == 0;
  // The error is released before any throw so it does not leak.
  zip_error_fini(&sheet.error);
  if (!closed) {
    zip_discard(zip);
    throw std::runtime_error("cannot write " + path);
  }
}

void writeXlsx(const std::string& path, const std::vector<XlsxSheetSpec>& sheets, int activeTab,
               const std::vector<std::string>& sharedStrings) {
  const std::string& main = kMain;
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string types =
      "<?xml version=\"1.0\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  std::string rootRels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  std::string book =
      "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">";
  // A negative activeTab leaves out bookViews entirely.
  if (activeTab >= 0) {
    book +=
        "<bookViews><workbookView activeTab=\"" + std::to_string(activeTab) + "\"/></bookViews>";
  }
  book += "<sheets>";
  std::string bookRels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<std::pair<std::string, std::string>> parts;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // Sheets are numbered from 1: the third gets sheetId 3, relationship rId3 and part
    // xl/worksheets/sheet3.xml.
    const std::string n = std::to_string(i + 1);
    // Names and state go in as given, without XML escaping.
    book += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"";
    if (!sheets[i].state.empty()) book += " state=\"" + sheets[i].state + "\"";
    book += "/>";
    bookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                       "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\"><sheetData>" +
                           sheets[i].sheetData + "</sheetData></worksheet>");
  }
  book += "</sheets></workbook>";
  // The ids rS and rT cannot clash with the numbered rIdN ones.
  bookRels += "<Relationship Id=\"rS\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
  if (!sharedStrings.empty()) {
    std::string sst = "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">";
    // Strings are written unescaped, in the given order, so index 0 is the first one.
    for (const std::string& s : sharedStrings) sst += "<si><t>" + s + "</t></si>";
    parts.emplace_back("xl/sharedStrings.xml", sst + "</sst>");
    bookRels +=
        "<Relationship Id=\"rT\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  }
  bookRels += "</Relationships>";
  // Cell style 0 uses the general format and style 1 uses built-in number format 14, a date
  // format.
  parts.emplace_back("xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main +
                                          "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                                          "<xf numFmtId=\"14\"/></cellXfs></styleSheet>");
  parts.emplace_back("[Content_Types].xml", types);
  parts.emplace_back("_rels/.rels", rootRels);
  parts.emplace_back("xl/workbook.xml", book);
  parts.emplace_back("xl/_rels/workbook.xml.rels", bookRels);
  writeZip(path, parts);
}

void writeOds(const std::string& path, const std::vector<OdsTableSpec>& tables,
              const std::string& activeTable) {
  const std::string ns =
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"";
  // Two table styles, ta1 shown and ta2 hidden; each table picks one by its hidden flag.
  std::string content = "<?xml version=\"1.0\"?><office:document-content" + ns +
                        "><office:automatic-styles>"
                        "<style:style style:name=\"ta1\" style:family=\"table\">"
                        "<style:table-properties table:display=\"true\"/></style:style>"
                        "<style:style style:name=\"ta2\" style:family=\"table\">"
                        "<style:table-properties table:display=\"false\"/></style:style>"
                        "</office:automatic-styles><office:body><office:spreadsheet>";
  for (const OdsTableSpec& t : tables) {
    content += "<table:table table:name=\"" + t.name + "\" table:style-name=\"" +
               (t.hidden ? "ta2" : "ta1") + "\">" + t.rows + "</table:table>";
  }
  content += "</office:spreadsheet></office:body></office:document-content>";
  // mimetype is placed first, where OpenDocument packages put it.
  std::vector<std::pair<std::string, std::string>> parts = {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}};
  // settings.xml is written only when an active table is named; the name goes unescaped into the
  // ActiveTable item.
  if (!activeTable.empty()) {
    parts.emplace_back("settings.xml",
                       "<?xml version=\"1.0\"?><office:document-settings" + ns +
                           "><office:settings><config:config-item-set "
                           "config:name=\"ooo:view-settings\"><config:config-item "
                           "config:name=\"ActiveTable\" config:type=\"string\">" +
                           activeTable +
                           "</config:config-item></config:config-item-set></office:settings>"
                           "</office:document-settings>");
  }
  writeZip(path, parts);
}

}  // namespace tabrix::test
