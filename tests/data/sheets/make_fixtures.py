#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the spreadsheet fixtures of the import tests into this folder.

    /usr/bin/python3 tests/data/sheets/make_fixtures.py

Needs Debian's python3-openpyxl and python3-odf (scripts/setup-deps.sh installs both). The
files it writes are committed; run it again only to change them.

- mixed.xlsx, mixed.ods: the same first sheet "Ratings" written two ways (the .xlsx by hand,
  to hold shared and inline strings, rich text, styles, formulas with saved values and error
  values; the .ods through odfpy, with repeated cells and rows, huge trailing repeats, header
  rows and a merged cell), and a second sheet "Other". mixed.txt is the text a tab-delimited
  export of "Ratings" gives, written by hand: both workbooks must read as exactly these bytes.
- PHOTOS.xlsx: examples/PHOTOS.csv on the second sheet "Ratings", through openpyxl, after a
  first sheet "Notes".
- damaged.xlsx: mixed.xlsx with one byte of its compressed sheet changed.
- encrypted.xlsx: the shape of a workbook protected by a password to open, a compound file
  holding the streams EncryptionInfo and EncryptedPackage (both empty here).
- encrypted.ods: an .ods whose manifest says content.xml is encrypted.
- oldbinary.xlsx: a compound file without EncryptionInfo (an old binary workbook renamed).
- nosheets.xlsx: a workbook whose only sheet is a chart sheet; nosheets.ods: no table.
- long.xlsx: 6,000 rows through openpyxl, larger than the pieces a sheet is read in once
  unpacked; row r holds r, r mod 7, r mod 10 + 0.5 and the text "o" followed by r.
- wide.ods: one row of 40,000 equal cells; tall.ods: a row repeated a million times. Both
  are a few kilobytes, and past the import's limits once spelled out.
"""
import csv
import os
import struct
import zipfile

import openpyxl
from odf import opendocument, table, text

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
FIXED_TIME = (2024, 3, 15, 12, 0, 0)


def path(name):
    return os.path.join(HERE, name)


def write_zip(name, parts):
    """parts: (name, bytes or str) in order; the first part is stored when it is a mimetype."""
    with zipfile.ZipFile(path(name), "w") as z:
        for part, data in parts:
            info = zipfile.ZipInfo(part, FIXED_TIME)
            info.compress_type = zipfile.ZIP_STORED if part == "mimetype" else zipfile.ZIP_DEFLATED
            z.writestr(info, data)


# --------------------------------------------------------------------------------------
# mixed.txt: what the sheet "Ratings" exports as, tab-delimited. Column G is empty
# throughout; row 3 is empty; row 5 ends early.

MIXED_TXT = (
    "Observer\tCalm\tBusy street\t2024-03-15\tTRUE\tRich text\t\tLast\n"
    "ann\t4\t4.5\t5.5\t8.5\t-1\t\t0.30000000000000004\n"
    "\t\t\t\t\t\t\t\n"
    "cy\t1e-05\t2.5\t2024-03-15 10:30:00\t10:30:00\t3\t\t36:00:00\n"
    "dee\t10\tn/a\t#DIV/0!\tFALSE\t\t\t\n"
    "7\t0.000123\t12345.6\t-0.5\t3\t3\t\t\n"
)

# --------------------------------------------------------------------------------------
# mixed.xlsx, written part by part.

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
NS_R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"

SHARED = [
    "<si><t>Observer</t></si>",  # 0
    "<si><t>Calm</t></si>",  # 1
    "<si><t>Busy\tstreet</t></si>",  # 2: a tab inside a cell
    # 3: rich text in runs, with a phonetic run that is not shown
    '<si><r><rPr><b/></rPr><t xml:space="preserve">Rich </t></r><r><t>text</t></r>'
    '<rPh sb="0" eb="1"><t>ri</t></rPh></si>',
    "<si><t>Last</t></si>",  # 4
    "<si><t>ann</t></si>",  # 5
    "<si><t>dee</t></si>",  # 6
    "<si><t>unused</t></si>",  # 7
]

STYLES = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet {NS}>
<numFmts count="3">
<numFmt numFmtId="164" formatCode="0.0&quot; days&quot;"/>
<numFmt numFmtId="165" formatCode="[h]:mm:ss"/>
<numFmt numFmtId="166" formatCode="[Red]0.00;[Blue]\\-0.00"/>
</numFmts>
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border/></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="7">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="22" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="21" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>
"""

# Row 1's cells carry no r attribute (counted from column A); row 3 is absent; elsewhere
# the references leave column G out. A comment between the rows holds end tags. Style 1 is a date, 2 a date and time, 3 a time,
# 4 a number with quoted text holding a "d", 5 elapsed hours, 6 a number in colour.
RATINGS_SHEET = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet {NS} {NS_R}>
<dimension ref="A1:H6"/>
<sheetProtection sheet="1" objects="1" scenarios="1"/>
<sheetData>
<row>
<c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c>
<c s="1"><v>45366</v></c><c t="b"><v>1</v></c><c t="s"><v>3</v></c><c/>
<c t="s"><v>4</v></c>
</row>
<row r="2" spans="1:8">
<c r="A2" t="s"><v>5</v></c><c r="B2"><v>4</v></c><c r="C2"><v>4.5</v></c>
<c r="D2" t="n"><v>5.5000000000000000</v></c><c r="E2"><f>B2+D2-C2+C2-1.5</f><v>8.5</v></c>
<c r="F2"><v>-1</v></c><c r="G2" s="4"/><c r="H2"><v>0.30000000000000004</v></c>
</row>
<!-- end tags in a comment: </row></sheetData> -->
<row r="4">
<c r="A4" t="inlineStr"><is><t><![CDATA[cy]]></t></is></c><c r="B4"><v>1.0000000000000001E-5</v></c>
<c r="C4"><v>2.5</v></c><c r="D4" s="2"><v>45366.4375</v></c><c r="E4" s="3"><v>0.4375</v></c>
<c r="F4" s="4"><v>3</v></c><c r="H4" s="5"><v>1.5</v></c>
</row>
<row r="5">
<c r="A5" t="s"><v>6</v></c><c r="B5"><v>10</v></c>
<c r="C5" t="str"><f>IF(B5&gt;5,"n/a","")</f><v>n/a</v></c>
<c r="D5" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="E5" t="b"><v>0</v></c>
<c r="F5"><f>G5</f><v></v></c>
</row>
<row r="6">
<c r="A6" s="6"><v>7</v></c><c r="B6"><v>1.23E-4</v></c><c r="C6"><v>12345.6</v></c>
<c r="D6"><v>-0.5</v></c><c r="E6"><v>3</v></c><c r="F6"><v>3</v></c>
</row>
</sheetData>
<mergeCells count="1"><mergeCell ref="F5:G5"/></mergeCells>
</worksheet>
"""

OTHER_SHEET = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet {NS}><sheetData>
<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c></row>
</sheetData></worksheet>
"""


def write_mixed_xlsx(name="mixed.xlsx"):
    shared = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              f'<sst {NS} count="{len(SHARED)}" uniqueCount="{len(SHARED)}">'
              + "".join(SHARED) + "</sst>")
    workbook = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<workbook {NS} {NS_R}><workbookPr/><sheets>'
                '<sheet name="Ratings" sheetId="1" r:id="rId1"/>'
                '<sheet name="Other" sheetId="2" r:id="rId2"/>'
                "</sheets></workbook>")
    workbook_rels = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     f'<Relationships xmlns="{PKG_REL}">'
                     f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
                     f'<Relationship Id="rId2" Type="{REL}/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
                     f'<Relationship Id="rId3" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
                     f'<Relationship Id="rId4" Type="{REL}/styles" Target="styles.xml"/>'
                     "</Relationships>")
    root_rels = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                 f'<Relationships xmlns="{PKG_REL}">'
                 f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>'
                 "</Relationships>")
    ct = "application/vnd.openxmlformats-officedocument.spreadsheetml"
    content_types = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        f'<Override PartName="/xl/workbook.xml" ContentType="{ct}.sheet.main+xml"/>'
        f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{ct}.worksheet+xml"/>'
        f'<Override PartName="/xl/worksheets/sheet2.xml" ContentType="{ct}.worksheet+xml"/>'
        f'<Override PartName="/xl/sharedStrings.xml" ContentType="{ct}.sharedStrings+xml"/>'
        f'<Override PartName="/xl/styles.xml" ContentType="{ct}.styles+xml"/>'
        "</Types>")
    write_zip(name, [
        ("[Content_Types].xml", content_types),
        ("_rels/.rels", root_rels),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", workbook_rels),
        ("xl/worksheets/sheet1.xml", RATINGS_SHEET),
        ("xl/worksheets/sheet2.xml", OTHER_SHEET),
        ("xl/sharedStrings.xml", shared),
        ("xl/styles.xml", STYLES),
    ])


def write_damaged_xlsx():
    write_mixed_xlsx("damaged.xlsx")
    data = bytearray(open(path("damaged.xlsx"), "rb").read())
    name = b"xl/worksheets/sheet1.xml"
    at = data.index(b"PK\x03\x04" + b"\x14\x00")  # the first local header
    at = data.index(name, at)
    # The local header ends with the name (this writer adds no extra field); change a byte
    # in the middle of the compressed data that follows.
    data[at + len(name) + 40] ^= 0x55
    open(path("damaged.xlsx"), "wb").write(bytes(data))


# --------------------------------------------------------------------------------------
# mixed.ods through odfpy.

def ods_cell(row, **kw):
    paragraph = kw.pop("p", None)
    cell = table.TableCell(**kw)
    if paragraph is not None:
        p = text.P()
        for piece in paragraph if isinstance(paragraph, list) else [paragraph]:
            if isinstance(piece, str):
                p.addText(piece)
            else:
                p.addElement(piece)
        cell.addElement(p)
    row.addElement(cell)
    return cell


def write_mixed_ods():
    doc = opendocument.OpenDocumentSpreadsheet()
    sheet = table.Table(name="Ratings", protected="true")
    doc.spreadsheet.addElement(sheet)
    sheet.addElement(table.TableColumn(numbercolumnsrepeated=16384))
    header = table.TableHeaderRows()
    sheet.addElement(header)

    r = table.TableRow()
    header.addElement(r)
    ods_cell(r, valuetype="string", p="Observer")
    ods_cell(r, valuetype="string", stringvalue="Calm", p="Calm!")
    ods_cell(r, valuetype="string", p=["Busy", text.Tab(), "street"])
    ods_cell(r, valuetype="date", datevalue="2024-03-15", p="15/03/24")
    ods_cell(r, valuetype="boolean", booleanvalue="true", p="TRUE")
    ods_cell(r, valuetype="string", p=["Rich", text.S(), text.Span(text="text")])
    ods_cell(r)
    ods_cell(r, valuetype="string", p="Last")
    ods_cell(r, numbercolumnsrepeated=16376)

    group = table.TableRowGroup()
    sheet.addElement(group)
    r = table.TableRow()
    group.addElement(r)
    ods_cell(r, valuetype="string", p="ann")
    ods_cell(r, valuetype="float", value="4", p="4")
    ods_cell(r, valuetype="float", value="4.5", p="4.50")
    ods_cell(r, valuetype="float", value="5.5", p="5.5")
    ods_cell(r, valuetype="float", value="8.5", formula="of:=[.B2]+[.D2]-1", p="8.5")
    ods_cell(r, valuetype="float", value="-1", p="-1")
    ods_cell(r)
    ods_cell(r, valuetype="float", value="0.30000000000000004", p="0.3")
    ods_cell(r, numbercolumnsrepeated=16376)

    r = table.TableRow()
    sheet.addElement(r)
    ods_cell(r, numbercolumnsrepeated=16384)

    r = table.TableRow()
    sheet.addElement(r)
    ods_cell(r, valuetype="string", p="cy")
    ods_cell(r, valuetype="float", value="1E-05", p="0.00001")
    ods_cell(r, valuetype="float", value="2.5", p="2.5")
    ods_cell(r, valuetype="date", datevalue="2024-03-15T10:30:00", p="15/03/24 10:30")
    ods_cell(r, valuetype="time", timevalue="PT10H30M00S", p="10:30")
    ods_cell(r, valuetype="currency", currency="EUR", value="3", p="3.00 EUR")
    ods_cell(r)
    ods_cell(r, valuetype="time", timevalue="PT36H00M00S", p="36:00:00")
    ods_cell(r, numbercolumnsrepeated=16376)

    r = table.TableRow()
    sheet.addElement(r)
    ods_cell(r, valuetype="string", p="dee")
    ods_cell(r, valuetype="float", value="10", p="10")
    ods_cell(r, valuetype="string", formula='of:=IF([.B5]>5;"n/a";"")', p="n/a")
    ods_cell(r, formula="of:=1/0", p="#DIV/0!")
    ods_cell(r, valuetype="boolean", booleanvalue="false", p="FALSE")
    ods_cell(r, numbercolumnsspanned=2)
    r.addElement(table.CoveredTableCell())
    ods_cell(r, numbercolumnsrepeated=16377)

    r = table.TableRow()
    sheet.addElement(r)
    ods_cell(r, valuetype="percentage", value="7", p="700%")
    ods_cell(r, valuetype="float", value="0.000123", p="0.000123")
    ods_cell(r, valuetype="float", value="12345.6", p="12,345.6")
    ods_cell(r, valuetype="float", value="-0.5", p="-0.5")
    ods_cell(r, valuetype="float", value="3", numbercolumnsrepeated=2, p="3")
    ods_cell(r, numbercolumnsrepeated=16378)

    # The rest of the sheet, as the writing programs spell it out.
    r = table.TableRow(numberrowsrepeated=1048570)
    sheet.addElement(r)
    ods_cell(r, numbercolumnsrepeated=16384)

    other = table.Table(name="Other")
    doc.spreadsheet.addElement(other)
    r = table.TableRow()
    other.addElement(r)
    ods_cell(r, valuetype="float", value="1", p="1")
    ods_cell(r, valuetype="float", value="2", p="2")
    doc.save(path("mixed.ods"))


# --------------------------------------------------------------------------------------
# PHOTOS.xlsx through openpyxl.

def write_photos_xlsx():
    wb = openpyxl.Workbook()
    notes = wb.active
    notes.title = "Notes"
    notes["A1"] = "Ratings of 35 photos by 12 observers"
    ratings = wb.create_sheet("Ratings")
    with open(os.path.join(ROOT, "examples", "PHOTOS.csv"), newline="") as f:
        for row in csv.reader(f):
            ratings.append([int(v) if v.lstrip("-").isdigit() else (v or None) for v in row])
    wb.save(path("PHOTOS.xlsx"))


# --------------------------------------------------------------------------------------
# Compound files: a 512-byte header, one sector of the allocation table, one of the folder.

def compound_file(stream_names):
    free, end, fat_sector = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    header = bytearray(512)
    header[0:8] = bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1])
    struct.pack_into("<HHHHH", header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIIIII", header, 40, 0, 1, 1, 0, 4096, end, 0, end, 0)
    struct.pack_into("<I", header, 76, 0)
    for i in range(1, 109):
        struct.pack_into("<I", header, 76 + 4 * i, free)
    fat = bytearray(b"\xff" * 512)
    struct.pack_into("<II", fat, 0, fat_sector, end)

    def entry(name, kind, child=free, right=free):
        e = bytearray(128)
        encoded = (name + "\0").encode("utf-16-le")
        e[0:len(encoded)] = encoded
        struct.pack_into("<HBB", e, 64, len(encoded), kind, 1)
        struct.pack_into("<III", e, 68, free, right, child)
        struct.pack_into("<IQ", e, 116, end, 0)
        return e

    folder = entry("Root Entry", 5, child=1)
    for i, name in enumerate(stream_names):
        more = i + 2 if i + 1 < len(stream_names) else free
        folder += entry(name, 2, right=more)
    folder += bytes(512 - len(folder))
    return bytes(header + fat + folder)


def write_bad_files():
    with open(path("encrypted.xlsx"), "wb") as f:
        f.write(compound_file(["EncryptionInfo", "EncryptedPackage"]))
    with open(path("oldbinary.xlsx"), "wb") as f:
        f.write(compound_file(["Workbook"]))

    manifest = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
        '<manifest:file-entry manifest:full-path="/" '
        'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml" '
        'manifest:size="1024"><manifest:encryption-data manifest:checksum-type="SHA1/1K" '
        'manifest:checksum="AAAA"><manifest:algorithm manifest:algorithm-name="Blowfish CFB" '
        'manifest:initialisation-vector="AAAA"/><manifest:key-derivation '
        'manifest:key-derivation-name="PBKDF2" manifest:iteration-count="1024" '
        'manifest:salt="AAAA"/></manifest:encryption-data></manifest:file-entry>'
        "</manifest:manifest>")
    write_zip("encrypted.ods", [
        ("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
        ("content.xml", bytes(range(256)) * 4),
        ("META-INF/manifest.xml", manifest),
    ])

    wb = openpyxl.Workbook()
    wb.create_chartsheet("Chart")
    wb.remove(wb.active)
    wb.save(path("nosheets.xlsx"))

    doc = opendocument.OpenDocumentSpreadsheet()
    doc.save(path("nosheets.ods"))


def write_long_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Long"
    for r in range(1, 6001):
        ws.append([r, r % 7, r % 10 + 0.5, f"o{r}"])
    wb.save(path("long.xlsx"))


def write_repeats():
    doc = opendocument.OpenDocumentSpreadsheet()
    sheet = table.Table(name="Wide")
    doc.spreadsheet.addElement(sheet)
    r = table.TableRow()
    sheet.addElement(r)
    ods_cell(r, valuetype="float", value="1", numbercolumnsrepeated=40000, p="1")
    doc.save(path("wide.ods"))

    doc = opendocument.OpenDocumentSpreadsheet()
    sheet = table.Table(name="Tall")
    doc.spreadsheet.addElement(sheet)
    r = table.TableRow(numberrowsrepeated=1000000)
    sheet.addElement(r)
    ods_cell(r, valuetype="float", value="1", numbercolumnsrepeated=3, p="1")
    doc.save(path("tall.ods"))


def main():
    with open(path("mixed.txt"), "w", newline="") as f:
        f.write(MIXED_TXT)
    write_mixed_xlsx()
    write_damaged_xlsx()
    write_mixed_ods()
    write_photos_xlsx()
    write_bad_files()
    write_repeats()
    write_long_xlsx()


if __name__ == "__main__":
    main()
