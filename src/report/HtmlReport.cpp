#include "report/HtmlReport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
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

QString cell(const QJsonValue& v, int decimals = 4) {
  if (v.isNull() || v.isUndefined()) return ".";
  if (v.isBool()) return v.toBool() ? "yes" : "";
  if (v.isDouble()) {
    double d = v.toDouble();
    if (d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'f', decimals);
  }
  return v.toString();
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

QJsonObject display(const QJsonObject& results, int n) {
  return results.value("displays").toObject().value(QString::number(n)).toObject();
}

// The run's title, data file, counts, conditions and removals.
Table runTable(const QJsonObject& run) {
  Table t{"The run", {"Item", "Value"}, {}};
  t.rows.push_back({"Title", run.value("title").toString()});
  t.rows.push_back({"Data file", run.value("dataFile").toString()});
  auto counts = [&](const char* key) {
    QJsonObject c = run.value(key).toObject();
    return cell(c.value("read")) + " read, " + cell(c.value("analysed")) + " analysed";
  };
  t.rows.push_back({"Observers", counts("observers")});
  t.rows.push_back({"Stimuli", counts("stimuli")});
  for (const auto& c : run.value("conditions").toArray()) {
    QJsonObject o = c.toObject();
    t.rows.push_back({"Condition " + o.value("name").toString(),
                      "stimuli " + cell(o.value("from")) + " to " + cell(o.value("to"))});
  }
  QJsonObject removals = run.value("removals").toObject();
  for (const auto& r : removals.value("observers").toArray())
    t.rows.push_back({"Observer " + cell(r.toObject().value("observer")) + " removed",
                      r.toObject().value("reason").toString()});
  for (const auto& r : removals.value("stimuli").toArray())
    t.rows.push_back({"Stimulus " + cell(r.toObject().value("stimulus")) + " (" +
                          r.toObject().value("name").toString() + ") removed",
                      r.toObject().value("reason").toString()});
  return t;
}

Table agreementTable(const QJsonObject& d3) {
  Table t{"Display 3. Agreement among observers",
          {"Measure", "Value", "95% interval", "F", "df", "p"},
          {}};
  auto ci = [](const QJsonValue& v) {
    QJsonArray a = v.toArray();
    return a.size() == 2 ? "[" + cell(a[0]) + ", " + cell(a[1]) + "]" : QString();
  };
  t.rows.push_back({"Mean inter-observer correlation",
                    cell(d3.value("meanInterObserverCorrelation")), "", "", "", ""});
  QJsonObject alpha = d3.value("cronbachAlpha").toObject();
  t.rows.push_back(
      {"Cronbach's alpha", cell(alpha.value("value")), ci(alpha.value("ci95")), "", "", ""});
  t.rows.push_back({"Standardized alpha", cell(d3.value("standardizedAlpha")), "", "", "", ""});
  QJsonObject icc = d3.value("icc").toObject();
  for (auto it = icc.begin(); it != icc.end(); ++it) {
    QJsonObject o = it.value().toObject();
    t.rows.push_back({it.key(), cell(o.value("value")), ci(o.value("ci95")), cell(o.value("F")),
                      cell(o.value("df1")) + ", " + cell(o.value("df2")), cell(o.value("p"))});
  }
  QJsonObject ka = d3.value("krippendorffAlphaInterval").toObject();
  if (!ka.isEmpty())
    t.rows.push_back({"Krippendorff's alpha (interval)", cell(ka.value("value")),
                      ci(ka.value("ci95")), "", "", ""});
  return t;
}

Table stimuliTable(const QJsonObject& d4) {
  Table t{"Display 4. " + d4.value("name").toString(),
          {"Stim", "Name", "Condition", "N", "Mean", "Median", "SD", "Mean Z", "Mean LSR", "Base Z",
           "Base LSR"},
          {}};
  for (const auto& v : d4.value("stimuli").toArray()) {
    QJsonObject s = v.toObject();
    t.rows.push_back({cell(s.value("stimulus")), s.value("name").toString(),
                      s.value("condition").toString(), cell(s.value("n")), cell(s.value("mean"), 3),
                      cell(s.value("median"), 3), cell(s.value("sd"), 3), cell(s.value("meanZ"), 3),
                      cell(s.value("meanLsr"), 3), cell(s.value("baselineZ"), 3),
                      cell(s.value("baselineLsr"), 3)});
  }
  return t;
}

Table eigenvaluesTable(const QJsonObject& d13) {
  Table t{"Display 13. " + d13.value("name").toString(),
          {"Component", "Eigenvalue", "Proportion", "Cumulative", "Kept"},
          {}};
  for (const auto& v : d13.value("eigenvalues").toArray()) {
    QJsonObject e = v.toObject();
    t.rows.push_back({cell(e.value("component")), cell(e.value("eigenvalue")),
                      cell(e.value("proportion")), cell(e.value("cumulative")),
                      cell(e.value("kept"))});
  }
  return t;
}

// The loadings of display 14, a row an observer named from display 13 (else numbered).
Table loadingsTable(const QJsonObject& d13, const QJsonObject& d14) {
  Table t{"Display 14. " + d14.value("name").toString(), {"Observer"}, {}};
  int kept = d14.value("kept").toInt();
  for (int k = 1; k <= kept; ++k) t.header << QString("C%1").arg(k);
  QJsonArray observers = d13.value("observers").toArray();
  QJsonArray rows = d14.value("loadings").toArray();
  for (int i = 0; i < rows.size(); ++i) {
    QStringList r{i < observers.size() ? "O" + cell(observers[i]) : QString::number(i + 1)};
    for (const auto& v : rows[i].toArray()) r << cell(v);
    t.rows.push_back(r);
  }
  return t;
}

Table observersTable(const QJsonObject& d19) {
  Table t{"Display 19. " + d19.value("name").toString(),
          {"Observer", "N", "Missing", "Mean", "SD", "Min", "Max", "Range", "r group", "Status"},
          {}};
  for (const auto& v : d19.value("observers").toArray()) {
    QJsonObject o = v.toObject();
    t.rows.push_back(
        {"O" + cell(o.value("observer")), cell(o.value("n")), cell(o.value("missing")),
         cell(o.value("mean"), 3), cell(o.value("sd"), 3), cell(o.value("min"), 3),
         cell(o.value("max"), 3), cell(o.value("range"), 3), cell(o.value("rGroup")),
         o.value("removed").isNull() ? "kept" : "removed: " + o.value("removed").toString()});
  }
  return t;
}

// The run's table, then one for each of displays 3, 4, 13, 14 and 19 that is on.
std::vector<Table> tablesOf(const QJsonObject& results) {
  std::vector<Table> out;
  out.push_back(runTable(results.value("run").toObject()));
  const QJsonObject d3 = display(results, 3);
  if (!d3.isEmpty()) out.push_back(agreementTable(d3));
  const QJsonObject d4 = display(results, 4);
  if (!d4.isEmpty()) out.push_back(stimuliTable(d4));
  const QJsonObject d13 = display(results, 13);
  if (!d13.isEmpty()) out.push_back(eigenvaluesTable(d13));
  const QJsonObject d14 = display(results, 14);
  if (!d14.isEmpty()) out.push_back(loadingsTable(d13, d14));
  const QJsonObject d19 = display(results, 19);
  if (!d19.isEmpty()) out.push_back(observersTable(d19));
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
                            const std::optional<QJsonObject>& results, const QString& note) {
  HtmlOutcome outcome;
  std::vector<Chart> charts;
  std::vector<Table> tables;
  if (results) {
    charts = buildCharts(*results);
    tables = tablesOf(*results);
  }
  QString title = results ? results->value("run").toObject().value("title").toString()
                          : QFileInfo(reportPath).fileName();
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
