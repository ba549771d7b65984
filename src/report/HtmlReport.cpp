// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/HtmlReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/AtomicFile.h"
#include "report/ChartData.h"
#include "report/ChartDrawing.h"

namespace tabrix {

namespace {

std::string esc(const QString& text) {
  return text.toHtmlEscaped().toStdString();
}

// A measure as the tables show it: always with DECIMALS, so a column's numbers line up
// ("5.000" beside "4.909"); a missing one as '.'.
QString cell(double v, int decimals = 4) {
  // A value that is not finite (NaN from a missing measure, or infinity) becomes "." rather than
  // "nan" or "inf". Otherwise the DECIMALS are kept even when they are zeros: cell(5.0) gives
  // "5.0000" and cell(4.909, 3) gives "4.909".
  if (!std::isfinite(v)) return ".";
  return QString::number(v, 'f', decimals);
}

// A count held as a figure (degrees of freedom): a whole number.
QString whole(double v) {
  // std::llround rounds halves away from zero, so 11.5 gives "12" and a degrees-of-freedom value
  // stored as 98.9999 still prints "99".
  if (!std::isfinite(v)) return ".";
  return QString::number(std::llround(v));
}

// A p value by the text report's rule: "< 0.0001" below that, else four decimals.
QString pCell(double p) {
  // The test is strictly below, so p = 0.0001 itself prints "0.0001", while 0.00003 prints "<
  // 0.0001".
  if (!std::isfinite(p)) return ".";
  return p < 0.0001 ? QStringLiteral("< 0.0001") : QString::number(p, 'f', 4);
}

// Identifiers and counts (observer and stimulus numbers, N, components) print without decimals.
QString cell(long long v) {
  return QString::number(v);
}

// False gives an empty cell, not "no", so only kept components are marked.
QString cell(bool v) {
  return v ? QCoreApplication::translate("Export", "yes") : QString();
}

// A caption, a heading row and rows of already formatted cells. Rows are meant to have as many
// cells as the header, and the tables below pad missing measures with "" to keep that.
struct Table {
  QString caption;
  QStringList header;
  std::vector<QStringList> rows;
};

// Whether a cell holds a number (or the '.' of a missing one, a p value, an interval, a
// pair of degrees of freedom): numbers stand right-aligned, words left-aligned.
bool isNumberCell(const QString& text) {
  // The pattern is compiled once. It matches for example ".", "< 0.0001", "-1.5e-3", "[0.8123,
  // 0.9011]", "[., .]" and "11, 99". Cells such as "O7", "yes" or "kept" fail it, and so does the
  // empty cell, which is therefore drawn left-aligned.
  static const QRegularExpression number(QStringLiteral(
      "^(\\.|< ?[0-9.]+|[-+]?[0-9][0-9.]*([eE][-+]?[0-9]+)?|\\[[-0-9., ]*\\]|[0-9]+, [0-9]+)$"));
  return number.match(text).hasMatch();
}

// Two passes: the first settles each heading's alignment from the whole column, the second writes
// the cells. Each cell is escaped, and each cell chooses its own alignment class.
void writeTable(std::ostream& out, const Table& t) {
  // A column's heading stands as its cells do: left over words, right over numbers.
  std::vector<bool> words(std::size_t(t.header.size()), false);
  // A single non-empty word cell turns the column's heading left. Empty cells are skipped, so a
  // column of numbers with blanks, or an entirely empty column, keeps its heading right-aligned.
  // Cells past the header's width do not affect any heading.
  for (const auto& r : t.rows)
    for (qsizetype i = 0; i < r.size() && i < t.header.size(); ++i)
      if (!r[i].isEmpty() && !isNumberCell(r[i])) words[std::size_t(i)] = true;
  out << "<table>\n<caption>" << esc(t.caption) << "</caption>\n<thead><tr>";
  for (qsizetype i = 0; i < t.header.size(); ++i)
    out << (words[std::size_t(i)] ? "<th class=\"t\">" : "<th>") << esc(t.header[i]) << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (const auto& r : t.rows) {
    out << "<tr>";
    // Every cell of the row is written, including any beyond the header's width. A "." in a word
    // column still stands right-aligned.
    for (const auto& c : r)
      out << (isNumberCell(c) ? "<td>" : "<td class=\"t\">") << esc(c) << "</td>";
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

// A table's caption: "Display N. " and the display's name as the results file gives it; the
// names of the displays with a table are the window's language where they are the known
// ones.
QString displayCaption(int number, const QString& name) {
  // The name is translated only when it is exactly the English name expected for that display
  // number. Any other name, or a known name under another number, is shown as the results file
  // spells it. For example, (13, "PCA Eigenvalues") gives the translation of "Display 13. PCA
  // Eigenvalues".
  static const std::pair<int, const char*> known[] = {
      {4, QT_TRANSLATE_NOOP("Export", "Analysis by Stimuli")},
      {13, QT_TRANSLATE_NOOP("Export", "PCA Eigenvalues")},
      {14, QT_TRANSLATE_NOOP("Export", "PCA Component loadings")},
      {19, QT_TRANSLATE_NOOP("Export", "Analysis by Observers")}};
  QString shown = name;
  for (const auto& [n, english] : known)
    if (n == number && name == QLatin1String(english))
      shown = QCoreApplication::translate("Export", english);
  return QCoreApplication::translate("Export", "Display %1. %2").arg(number).arg(shown);
}

// The run's title, data file, counts, conditions and removals.
Table runTable(const results::RunInfo& run) {
  // Braced as caption, a two-column header, and no rows yet.
  Table t{QCoreApplication::translate("Export", "The run"),
          {QCoreApplication::translate("Export", "Item"),
           QCoreApplication::translate("Export", "Value")},
          {}};
  t.rows.push_back({QCoreApplication::translate("Export", "Title"), run.title});
  t.rows.push_back({QCoreApplication::translate("Export", "Data file"), run.dataFile});
  // For example, read 12 and analysed 10 gives "12 read, 10 analysed".
  auto counts = [](const results::Counts& c) {
    return QCoreApplication::translate("Export", "%1 read, %2 analysed")
        .arg(cell(c.read), cell(c.analysed));
  };
  t.rows.push_back({QCoreApplication::translate("Export", "Observers"), counts(run.observers)});
  t.rows.push_back({QCoreApplication::translate("Export", "Stimuli"), counts(run.stimuli)});
  // One row per condition, giving its first and last stimulus number.
  for (const auto& c : run.conditions) {
    t.rows.push_back(
        {QCoreApplication::translate("Export", "Condition %1").arg(c.name),
         QCoreApplication::translate("Export", "stimuli %1 to %2").arg(cell(c.from), cell(c.to))});
  }
  // Removals keep the reason text from the results, untranslated.
  for (const auto& r : run.removedObservers)
    t.rows.push_back(
        {QCoreApplication::translate("Export", "Observer %1 removed").arg(cell(r.observer)),
         r.reason});
  for (const auto& r : run.removedStimuli) {
    t.rows.push_back({QCoreApplication::translate("Export", "Stimulus %1 (%2) removed")
                          .arg(cell(r.stimulus), r.name),
                      r.reason});
  }
  return t;
}

Table agreementTable(const results::AgreementFigures& d3) {
  // Six columns throughout. A measure without an interval, F, df or p leaves those cells as "", so
  // the row keeps its width.
  Table t{QCoreApplication::translate("Export", "Display 3. Agreement among observers"),
          {QCoreApplication::translate("Export", "Measure"),
           QCoreApplication::translate("Export", "Value"),
           QCoreApplication::translate("Export", "95% interval"), "F", "df", "p"},
          {}};
  // The result looks like "[0.8123, 0.9011]". A missing bound gives "[., 0.9011]", which
  // isNumberCell still accepts because its bracket class allows '.'.
  auto ci = [](const results::Interval& i) {
    return "[" + cell(i.lower) + ", " + cell(i.upper) + "]";
  };
  t.rows.push_back({QCoreApplication::translate("Export", "Mean inter-observer correlation"),
                    cell(d3.meanInterObserverCorrelation), "", "", "", ""});
  t.rows.push_back({QCoreApplication::translate("Export", "Cronbach's alpha"),
                    cell(d3.cronbachAlpha), ci(d3.cronbachAlphaCi95), "", "", ""});
  t.rows.push_back({QCoreApplication::translate("Export", "Standardized alpha"),
                    cell(d3.standardizedAlpha), "", "", "", ""});
  // Each ICC entry fills every column. Its df cell joins two whole numbers, as in "11, 99", which
  // matches the pair pattern of isNumberCell.
  for (const auto& [name, o] : d3.icc)
    t.rows.push_back({name, cell(o.value), ci(o.ci95), cell(o.f),
                      whole(o.df1) + ", " + whole(o.df2), pCell(o.p)});
  if (d3.krippendorff)
    t.rows.push_back({QCoreApplication::translate("Export", "Krippendorff's alpha (interval)"),
                      cell(d3.krippendorff->value), ci(d3.krippendorff->ci95), "", "", ""});
  // Over every rating (files of earlier engines have none of these).
  const std::pair<const char*, const char*> levels[] = {
      {"nominal", QT_TRANSLATE_NOOP("Export", "Krippendorff's alpha (nominal)")},
      {"ordinal", QT_TRANSLATE_NOOP("Export", "Krippendorff's alpha (ordinal)")},
      {"ratio", QT_TRANSLATE_NOOP("Export", "Krippendorff's alpha (ratio)")}};
  // The levels are looked up by key in this fixed order. A level absent from the map adds no row,
  // so a file without them simply has a shorter table.
  for (const auto& [level, name] : levels) {
    const auto k = d3.krippendorffLevels.find(level);
    if (k != d3.krippendorffLevels.end())
      t.rows.push_back({QCoreApplication::translate("Export", name), cell(k->second.value),
                        ci(k->second.ci95), "", "", ""});
  }
  if (d3.omega)
    t.rows.push_back({QCoreApplication::translate("Export", "McDonald's omega (total)"),
                      cell(d3.omega->value), "", "", "", ""});
  // The four every-rating ICC forms appear in this fixed order, and each name missing from the map
  // is skipped.
  if (d3.reliability)
    for (const char* name : {"ICC(A,1)", "ICC(C,1)", "ICC(A,k)", "ICC(C,k)"}) {
      const auto i = d3.reliability->icc.find(name);
      if (i != d3.reliability->icc.end())
        t.rows.push_back({QCoreApplication::translate("Export", "%1 (every rating)").arg(name),
                          cell(i->second.value), ci(i->second.ci95), "", "", ""});
    }
  return t;
}

Table stimuliTable(const QString& name, const std::vector<results::StimulusFigures>& d4) {
  Table t{
      displayCaption(4, name),
      {QCoreApplication::translate("Export", "Stim"), QCoreApplication::translate("Export", "Name"),
       QCoreApplication::translate("Export", "Condition"), "N",
       QCoreApplication::translate("Export", "Mean"),
       QCoreApplication::translate("Export", "Median"), QCoreApplication::translate("Export", "SD"),
       QCoreApplication::translate("Export", "Mean Z"),
       QCoreApplication::translate("Export", "Mean LSR"),
       QCoreApplication::translate("Export", "Base Z"),
       QCoreApplication::translate("Export", "Base LSR")},
      {}};
  // Stimulus numbers and N are whole numbers. The descriptive measures use three decimals, not the
  // default four.
  for (const auto& s : d4)
    t.rows.push_back({cell(s.stimulus), s.name, s.condition, cell(s.n), cell(s.mean, 3),
                      cell(s.median, 3), cell(s.sd, 3), cell(s.meanZ, 3), cell(s.meanLsr, 3),
                      cell(s.baselineZ, 3), cell(s.baselineLsr, 3)});
  return t;
}

Table eigenvaluesTable(const QString& name, const results::EigenvalueFigures& d13) {
  Table t{displayCaption(13, name),
          {QCoreApplication::translate("Export", "Component"),
           QCoreApplication::translate("Export", "Eigenvalue"),
           QCoreApplication::translate("Export", "Proportion"),
           QCoreApplication::translate("Export", "Cumulative"),
           QCoreApplication::translate("Export", "Kept")},
          {}};
  for (const auto& e : d13.eigenvalues)
    t.rows.push_back({cell(e.component), cell(e.eigenvalue), cell(e.proportion), cell(e.cumulative),
                      cell(e.kept)});
  return t;
}

// The loadings of display 14, a row an observer named from display 13 (else numbered).
Table loadingsTable(const QString& name, const std::vector<long long>& observers,
                    const results::LoadingFigures& d14) {
  Table t{displayCaption(14, name), {QCoreApplication::translate("Export", "Observer")}, {}};
  // One column per kept component, C1 to Ck. With kept at 0 or less, only the Observer column
  // remains.
  for (int k = 1; k <= d14.kept; ++k) t.header << QString("C%1").arg(k);
  for (std::size_t i = 0; i < d14.loadings.size(); ++i) {
    // Row i takes the i-th observer number from display 13, as "O7". Past the end of that list it
    // falls back to the 1-based index, as "3". The "O" labels are word cells, so they turn the
    // column heading left.
    QStringList r{i < observers.size() ? "O" + cell(observers[i]) : QString::number(i + 1)};
    // All of a row's loadings are written, whether or not their count equals kept.
    for (double v : d14.loadings[i]) r << cell(v);
    t.rows.push_back(r);
  }
  return t;
}

Table observersTable(const QString& name, const std::vector<results::ObserverFigures>& d19) {
  Table t{
      displayCaption(19, name),
      {QCoreApplication::translate("Export", "Observer"), "N",
       QCoreApplication::translate("Export", "Missing"),
       QCoreApplication::translate("Export", "Mean"), QCoreApplication::translate("Export", "SD"),
       QCoreApplication::translate("Export", "Min"), QCoreApplication::translate("Export", "Max"),
       QCoreApplication::translate("Export", "Range"),
       QCoreApplication::translate("Export", "r group"),
       QCoreApplication::translate("Export", "Status")},
      {}};
  // Status is "removed: " with the reason when one is present, else "kept".
  for (const auto& o : d19)
    t.rows.push_back(
        {"O" + cell(o.observer), cell(o.n), cell(o.missing), cell(o.mean, 3), cell(o.sd, 3),
         cell(o.min, 3), cell(o.max, 3), cell(o.range, 3), cell(o.rGroup),
         o.removed ? QCoreApplication::translate("Export", "removed: %1").arg(*o.removed)
                   : QCoreApplication::translate("Export", "kept")});
  return t;
}

// The run's table, then one for each of displays 3, 4, 13, 14 and 19 that is on.
std::vector<Table> tablesOf(const results::RunResults& r) {
  // The order here is the order of the tables on the page. The run table is always first and
  // always present.
  std::vector<Table> out;
  out.push_back(runTable(r.run));
  if (r.agreement) out.push_back(agreementTable(*r.agreement));
  if (r.stimuli) out.push_back(stimuliTable(r.displayName(4), *r.stimuli));
  if (r.eigenvalues) out.push_back(eigenvaluesTable(r.displayName(13), *r.eigenvalues));
  if (r.loadings)
    out.push_back(loadingsTable(r.displayName(14),
                                r.eigenvalues ? r.eigenvalues->observers : std::vector<long long>(),
                                *r.loadings));
  if (r.observers) out.push_back(observersTable(r.displayName(19), *r.observers));
  return out;
}

// The SVG element alone, without the XML prolog a standalone file carries.
std::string inlineSvg(const QByteArray& document) {
  // Everything before the first "<svg" (the XML prolog) is dropped so the element can sit inside
  // HTML. If the marker is absent the figure stays empty.
  int at = document.indexOf("<svg");
  return at < 0 ? std::string() : document.mid(at).toStdString();
}

// Cells default to right alignment with tabular digits, so numbers line up. Class t turns word
// cells and headings left. page-break-inside:avoid keeps a chart whole when the page is printed.
const char* const kStyle =
    "body{font-family:sans-serif;margin:2em;color:#111}"
    "table{border-collapse:collapse;margin:1em 0}"
    "caption{font-weight:bold;text-align:left;padding:.3em 0;white-space:nowrap}"
    "th,td{border:1px solid #bbb;padding:.15em .5em;text-align:right;"
    "font-variant-numeric:tabular-nums}"
    "th{background:#eee}th.t,td.t{text-align:left}"
    ".notdrawn{color:#444}"
    "figure{margin:1em 0;page-break-inside:avoid}"
    "pre{font-family:monospace;font-size:9pt;white-space:pre}"
    ".note{color:#a00}";

}  // namespace

// Charts and tables are built only when results are present. Without them the page carries just
// the note and the report text, titled by the report's file name. The whole page is written
// through writeFileAtomically.
HtmlOutcome writeHtmlReport(const QString& path, const QString& reportPath,
                            const std::optional<results::RunResults>& results,
                            const QString& note) {
  HtmlOutcome outcome;
  std::vector<Chart> charts;
  std::vector<Table> tables;
  if (results) {
    charts = buildCharts(*results);
    tables = tablesOf(*results);
  }
  QString title = results ? results->run.title : QFileInfo(reportPath).fileName();
  // The page speaks the window's language (its headings, tables and charts); the report is
  // the engine's English, marked so where the page is not English.
  const QString language = QCoreApplication::translate(
      "Export", "en", "the language code of this translation, as HTML's lang attribute takes it");
  // The pre element carries lang="en" only when the translation's code differs from "en". For
  // example, a German page is lang="de" but its report block is marked English.
  const char* english = language == QLatin1String("en") ? "" : " lang=\"en\"";
  QString readError;
  // Inside the writer, a failed read sets badbit and returns at once, leaving the page unfinished.
  // readError records why.
  WriteResult written = writeFileAtomically(path.toStdString(), [&](std::ostream& out) {
    out << "<!DOCTYPE html>\n<html lang=\"" << esc(language)
        << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << esc(title) << "</title>\n<style>"
        << kStyle << "</style>\n</head>\n<body>\n<h1>" << esc(title) << "</h1>\n";
    if (!note.isEmpty()) out << "<p class=\"note\">" << esc(note) << "</p>\n";
    // Charts without data get no figure. The notDrawnLine text is meant to cover them in one
    // paragraph beneath.
    if (!charts.empty()) {
      out << "<h2>" << esc(QCoreApplication::translate("Export", "Charts")) << "</h2>\n";
      for (const auto& c : charts) {
        if (!hasData(c)) continue;
        // The id is escaped into the anchor "chart-<id>". Each chart is drawn at 720 by 440.
        out << "<figure id=\"chart-" << esc(c.id) << "\">\n"
            << inlineSvg(chartSvg(c, QSize(720, 440))) << "\n</figure>\n";
      }
      const QString notDrawn = notDrawnLine(charts);
      if (!notDrawn.isEmpty()) out << "<p class=\"notdrawn\">" << esc(notDrawn) << "</p>\n";
    }
    if (!tables.empty()) {
      out << "<h2>" << esc(QCoreApplication::translate("Export", "Results")) << "</h2>\n";
      for (const auto& t : tables) writeTable(out, t);
    }
    out << "<h2>" << esc(QCoreApplication::translate("Export", "Report")) << "</h2>\n<pre"
        << english << ">";
    // The report is copied in pieces of 1 << 20 = 1,048,576 bytes rather than read whole.
    QFile in(reportPath);
    if (!in.open(QIODevice::ReadOnly)) {
      readError = in.errorString();
      out.setstate(std::ios::badbit);
      return;
    }
    while (!in.atEnd()) {
      QByteArray piece = in.read(1 << 20);
      // An empty piece with a device error stops the copy. An empty piece without an error just
      // leads to the next atEnd check.
      if (piece.isEmpty() && in.error() != QFileDevice::NoError) {
        readError = in.errorString();
        out.setstate(std::ios::badbit);
        return;
      }
      // The reservation adds a sixteenth for entities: a full 1,048,576-byte piece reserves
      // 1,114,112 bytes.
      std::string escaped;
      escaped.reserve(piece.size() + piece.size() / 16);
      // Bytes are handled one by one. In UTF-8 the bytes of a multibyte character are all above
      // 0x7F, so they never match these ASCII cases and pass through unchanged. Dropping '\r'
      // turns CRLF line ends into LF inside the pre block.
      for (char ch : piece) {
        switch (ch) {
          case '&':
            escaped += "&amp;";
            break;
          case '<':
            escaped += "&lt;";
            break;
          case '>':
            escaped += "&gt;";
            break;
          case '\r':
            break;
          default:
            escaped += ch;
        }
      }
      out << escaped;
    }
    out << "</pre>\n</body>\n</html>\n";
  });
  // A read failure is reported first, whatever the write result, and names the report rather than
  // the output file.
  if (!readError.isEmpty()) {
    outcome.error = QCoreApplication::translate("Export", "The report %1 cannot be read: %2.")
                        .arg(reportPath, readError);
    return outcome;
  }
  if (!written.ok) {
    outcome.error = QCoreApplication::translate("Export", "The file %1 cannot be written: %2.")
                        .arg(path, QString::fromStdString(written.error));
    return outcome;
  }
  outcome.ok = true;
  // Only charts with data are counted, matching the figures written. The table count includes the
  // run table.
  outcome.charts = int(std::count_if(charts.begin(), charts.end(), hasData));
  outcome.tables = int(tables.size());
  return outcome;
}

}  // namespace tabrix
