// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/HtmlReport.h"

#include <QFile>
#include <QFileInfo>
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

// A figure as the tables show it: whole numbers without decimals, a missing one as '.'.
QString cell(double v, int decimals = 4) {
  if (std::isnan(v)) return ".";
  if (v == std::floor(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
  return QString::number(v, 'f', decimals);
}

QString cell(long long v) {
  return QString::number(v);
}

QString cell(bool v) {
  return v ? "yes" : "";
}

struct Table {
  QString caption;
  QStringList header;
  std::vector<QStringList> rows;
};

void writeTable(std::ostream& out, const Table& t) {
  out << "<table>\n<caption>" << esc(t.caption) << "</caption>\n<thead><tr>";
  for (const auto& h : t.header) out << "<th>" << esc(h) << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (const auto& r : t.rows) {
    out << "<tr>";
    for (const auto& c : r) out << "<td>" << esc(c) << "</td>";
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

// The run's title, data file, counts, conditions and removals.
Table runTable(const results::RunInfo& run) {
  Table t{"The run", {"Item", "Value"}, {}};
  t.rows.push_back({"Title", run.title});
  t.rows.push_back({"Data file", run.dataFile});
  auto counts = [](const results::Counts& c) {
    return cell(c.read) + " read, " + cell(c.analysed) + " analysed";
  };
  t.rows.push_back({"Observers", counts(run.observers)});
  t.rows.push_back({"Stimuli", counts(run.stimuli)});
  for (const auto& c : run.conditions)
    t.rows.push_back({"Condition " + c.name, "stimuli " + cell(c.from) + " to " + cell(c.to)});
  for (const auto& r : run.removedObservers)
    t.rows.push_back({"Observer " + cell(r.observer) + " removed", r.reason});
  for (const auto& r : run.removedStimuli)
    t.rows.push_back({"Stimulus " + cell(r.stimulus) + " (" + r.name + ") removed", r.reason});
  return t;
}

Table agreementTable(const results::AgreementFigures& d3) {
  Table t{"Display 3. Agreement among observers",
          {"Measure", "Value", "95% interval", "F", "df", "p"},
          {}};
  auto ci = [](const results::Interval& i) {
    return "[" + cell(i.lower) + ", " + cell(i.upper) + "]";
  };
  t.rows.push_back(
      {"Mean inter-observer correlation", cell(d3.meanInterObserverCorrelation), "", "", "", ""});
  t.rows.push_back(
      {"Cronbach's alpha", cell(d3.cronbachAlpha), ci(d3.cronbachAlphaCi95), "", "", ""});
  t.rows.push_back({"Standardized alpha", cell(d3.standardizedAlpha), "", "", "", ""});
  for (const auto& [name, o] : d3.icc)
    t.rows.push_back(
        {name, cell(o.value), ci(o.ci95), cell(o.f), cell(o.df1) + ", " + cell(o.df2), cell(o.p)});
  if (d3.krippendorff)
    t.rows.push_back({"Krippendorff's alpha (interval)", cell(d3.krippendorff->value),
                      ci(d3.krippendorff->ci95), "", "", ""});
  return t;
}

Table stimuliTable(const QString& name, const std::vector<results::StimulusFigures>& d4) {
  Table t{"Display 4. " + name,
          {"Stim", "Name", "Condition", "N", "Mean", "Median", "SD", "Mean Z", "Mean LSR", "Base Z",
           "Base LSR"},
          {}};
  for (const auto& s : d4)
    t.rows.push_back({cell(s.stimulus), s.name, s.condition, cell(s.n), cell(s.mean, 3),
                      cell(s.median, 3), cell(s.sd, 3), cell(s.meanZ, 3), cell(s.meanLsr, 3),
                      cell(s.baselineZ, 3), cell(s.baselineLsr, 3)});
  return t;
}

Table eigenvaluesTable(const QString& name, const results::EigenvalueFigures& d13) {
  Table t{
      "Display 13. " + name, {"Component", "Eigenvalue", "Proportion", "Cumulative", "Kept"}, {}};
  for (const auto& e : d13.eigenvalues)
    t.rows.push_back({cell(e.component), cell(e.eigenvalue), cell(e.proportion), cell(e.cumulative),
                      cell(e.kept)});
  return t;
}

// The loadings of display 14, a row an observer named from display 13 (else numbered).
Table loadingsTable(const QString& name, const std::vector<long long>& observers,
                    const results::LoadingFigures& d14) {
  Table t{"Display 14. " + name, {"Observer"}, {}};
  for (int k = 1; k <= d14.kept; ++k) t.header << QString("C%1").arg(k);
  for (std::size_t i = 0; i < d14.loadings.size(); ++i) {
    QStringList r{i < observers.size() ? "O" + cell(observers[i]) : QString::number(i + 1)};
    for (double v : d14.loadings[i]) r << cell(v);
    t.rows.push_back(r);
  }
  return t;
}

Table observersTable(const QString& name, const std::vector<results::ObserverFigures>& d19) {
  Table t{"Display 19. " + name,
          {"Observer", "N", "Missing", "Mean", "SD", "Min", "Max", "Range", "r group", "Status"},
          {}};
  for (const auto& o : d19)
    t.rows.push_back({"O" + cell(o.observer), cell(o.n), cell(o.missing), cell(o.mean, 3),
                      cell(o.sd, 3), cell(o.min, 3), cell(o.max, 3), cell(o.range, 3),
                      cell(o.rGroup), o.removed ? "removed: " + *o.removed : "kept"});
  return t;
}

// The run's table, then one for each of displays 3, 4, 13, 14 and 19 that is on.
std::vector<Table> tablesOf(const results::RunResults& r) {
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
  int at = document.indexOf("<svg");
  return at < 0 ? std::string() : document.mid(at).toStdString();
}

const char* const kStyle =
    "body{font-family:sans-serif;margin:2em;color:#111}"
    "table{border-collapse:collapse;margin:1em 0}"
    "caption{font-weight:bold;text-align:left;padding:.3em 0}"
    "th,td{border:1px solid #bbb;padding:.15em .5em;text-align:right}"
    "th{background:#eee}td:nth-child(2){text-align:left}"
    "figure{margin:1em 0;page-break-inside:avoid}"
    "pre{font-family:monospace;font-size:9pt;white-space:pre}"
    ".note{color:#a00}";

}  // namespace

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
  QString readError;
  WriteResult written = writeFileAtomically(path.toStdString(), [&](std::ostream& out) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << esc(title) << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n<h1>"
        << esc(title) << "</h1>\n";
    if (!note.isEmpty()) out << "<p class=\"note\">" << esc(note) << "</p>\n";
    if (!charts.empty()) {
      out << "<h2>Charts</h2>\n";
      for (const auto& c : charts) {
        out << "<figure id=\"chart-" << esc(c.id) << "\">\n"
            << inlineSvg(chartSvg(c, QSize(720, 440))) << "\n</figure>\n";
      }
    }
    if (!tables.empty()) {
      out << "<h2>Results</h2>\n";
      for (const auto& t : tables) writeTable(out, t);
    }
    out << "<h2>Report</h2>\n<pre>";
    QFile in(reportPath);
    if (!in.open(QIODevice::ReadOnly)) {
      readError = in.errorString();
      out.setstate(std::ios::badbit);
      return;
    }
    while (!in.atEnd()) {
      QByteArray piece = in.read(1 << 20);
      if (piece.isEmpty() && in.error() != QFileDevice::NoError) {
        readError = in.errorString();
        out.setstate(std::ios::badbit);
        return;
      }
      std::string escaped;
      escaped.reserve(piece.size() + piece.size() / 16);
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
  if (!readError.isEmpty()) {
    outcome.error = "The report " + reportPath + " cannot be read: " + readError + ".";
    return outcome;
  }
  if (!written.ok) {
    outcome.error =
        "The file " + path + " cannot be written: " + QString::fromStdString(written.error) + ".";
    return outcome;
  }
  outcome.ok = true;
  outcome.charts = int(charts.size());
  outcome.tables = int(tables.size());
  return outcome;
}

}  // namespace tabrix
