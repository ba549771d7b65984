// SPDX-License-Identifier: GPL-3.0-or-later
// The results file checked against its report, the charts it gives, and the HTML writer's
// failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "report/ChartData.h"
#include "report/ChartDrawing.h"
#include "report/HtmlReport.h"
#include "report/Results.h"
#include "report/results/ResultsReader.h"

using namespace tabrix;

namespace {

const QString kData = TABRIX_REPORT_DATA;

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

struct RunFiles {
  QTemporaryDir dir;
  QString report, json;
  QJsonObject results;
  RunFiles() {
    report = dir.filePath("PHOTOS.out");
    json = dir.filePath("PHOTOS.json");
    QFile::copy(kData + "/PHOTOS.out", report);
    results = QJsonDocument::fromJson(readAll(kData + "/PHOTOS.json")).object();
  }
  void save() { writeAll(json, QJsonDocument(results).toJson()); }
};

}  // namespace

TEST(Results, TheRunsOwnFileIsTaken) {
  RunFiles run;
  run.save();
  ResultsLoad load = loadResults(resultsPathFor(run.report), run.report);
  EXPECT_TRUE(load.results.has_value());
  EXPECT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
  EXPECT_EQ(resultsPathFor("/a/b/NAME.out"), "/a/b/NAME.json");
  // Every display stays listed with its name; what the charts and tables read is typed.
  const QJsonObject displays = run.results.value("displays").toObject();
  QStringList listed;
  for (const auto& [number, name] : load.results->displays) {
    listed << QString::number(number);
    EXPECT_EQ(name, displays.value(QString::number(number)).toObject().value("name").toString());
  }
  QStringList keys = displays.keys();
  std::sort(keys.begin(), keys.end(),
            [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
  EXPECT_EQ(listed, keys);
  ASSERT_TRUE(load.results->stimuli && load.results->eigenvalues && load.results->observers);
  EXPECT_EQ(load.results->stimuli->size(),
            std::size_t(displays.value("4").toObject().value("stimuli").toArray().size()));
  EXPECT_EQ(load.results->run.title, run.results.value("run").toObject().value("title").toString());
}

// A member of the wrong kind is refused with its key; an absent one reads as missing.
TEST(Results, AValueOfTheWrongKindNamesItsKey) {
  RunFiles run;
  QJsonObject displays = run.results["displays"].toObject();
  QJsonObject d13 = displays["13"].toObject();
  QJsonArray rows = d13["eigenvalues"].toArray();
  QJsonObject row = rows[1].toObject();
  row["kept"] = "yes";
  rows[1] = row;
  d13["eigenvalues"] = rows;
  displays["13"] = d13;
  run.results["displays"] = displays;
  run.save();
  const ResultsLoad load = loadResults(run.json, run.report);
  EXPECT_FALSE(load.results.has_value());
  EXPECT_TRUE(load.problem.contains("displays.13.eigenvalues[1].kept: expected true or false"))
      << load.problem.toStdString();
}

// The skim past the skipped parts follows strings (brackets, quotes and escapes in them, a
// control character's escape too), nested arrays and scalars, and keeps what follows them as
// it was.
TEST(Results, TheSkimFollowsStringsBracketsAndScalars) {
  QTemporaryDir dir;
  const QString report = dir.filePath("R.out"), json = dir.filePath("R.json");
  writeAll(report,
           "scorva statistics report\nTitle: T\nData file: D\nObservers: 1 read, 1 analysed\n"
           "Stimuli: 2 read, 2 analysed\n");
  writeAll(json, R"({"schema": "scorva-results/1",
    "run": {"title": "T", "dataFile": "D", "observers": {"read": 1, "analysed": 1},
            "stimuli": {"read": 2, "analysed": 2}, "removals": {"observers": [], "stimuli": []}},
    "displays": {
      "1": {"display": 1, "stimuli": [{"name": "a]}\"[{"}, {"name": "\\"},
                                       {"name": "co\u0001st"}, {"name": "\t"}],
            "ratings": [[1, 2], [3, null, [4]]], "name": "Raw ratings"},
      "3": {"display": 3, "correlations": -0.5, "cronbachAlpha": {"value": 0.9},
            "name": "x]}\",{"},
      "9": {"display": 9, "name": "Z-scores", "values": "a,b}"},
      "4": {"display": 4, "stimuli": [{"stimulus": 1, "name": "s\"]", "mean": 2.5}]}}})");
  const ResultsLoad load = loadResults(json, report);
  ASSERT_TRUE(load.results.has_value()) << load.problem.toStdString();
  const results::RunResults& r = *load.results;
  EXPECT_EQ(r.displayName(1), "Raw ratings");
  EXPECT_EQ(r.displayName(3), "x]}\",{");
  EXPECT_EQ(r.displayName(9), "Z-scores");
  ASSERT_TRUE(r.agreement.has_value());
  EXPECT_EQ(r.agreement->cronbachAlpha, 0.9);
  ASSERT_TRUE(r.stimuli.has_value());
  ASSERT_EQ(r.stimuli->size(), 1u);
  EXPECT_EQ(r.stimuli->front().name, "s\"]");
  EXPECT_EQ(r.stimuli->front().mean, 2.5);
}

// A large study's title block lists every removal, far more lines than a screen: all of them
// are compared, and the file of the same run is taken.
TEST(Results, EveryRemovalOfALargeStudyIsCompared) {
  QTemporaryDir dir;
  const QString report = dir.filePath("R.out"), json = dir.filePath("R.json");
  const int n = 2000;
  QByteArray text =
      "scorva statistics report\nTitle: T\nData file: D\nObservers: 2000 read, 1 analysed\n"
      "Stimuli: 2 read, 2 analysed\n";
  QJsonArray removed;
  for (int o = 1; o < n; ++o) {
    text += "  Observer " + QByteArray::number(o) + " removed: range of ratings 0\n";
    removed.append(QJsonObject{{"observer", o}, {"reason", "range of ratings 0"}});
  }
  writeAll(report, text + "Display 4. Analysis by Stimuli\n");
  QJsonObject results{
      {"schema", "scorva-results/1"},
      {"run",
       QJsonObject{{"title", "T"},
                   {"dataFile", "D"},
                   {"observers", QJsonObject{{"read", n}, {"analysed", 1}}},
                   {"stimuli", QJsonObject{{"read", 2}, {"analysed", 2}}},
                   {"removals", QJsonObject{{"observers", removed}, {"stimuli", QJsonArray{}}}}}},
      {"displays", QJsonObject{{"4", QJsonObject{{"display", 4}}}}}};
  writeAll(json, QJsonDocument(results).toJson());
  const ResultsLoad load = loadResults(json, report);
  EXPECT_TRUE(load.results.has_value()) << load.problem.toStdString();
  // The last removal differing is still seen.
  removed.removeLast();
  QJsonObject run = results["run"].toObject();
  run["removals"] = QJsonObject{{"observers", removed}, {"stimuli", QJsonArray{}}};
  results["run"] = run;
  writeAll(json, QJsonDocument(results).toJson());
  EXPECT_TRUE(loadResults(json, report).problem.contains("removals"));
}

TEST(Results, AFileOfAnotherRunOrLayoutIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(QJsonObject&)> change;
    const char* said;
  };
  auto runField = [](QJsonObject& r, const char* key, QJsonValue v) {
    QJsonObject run = r["run"].toObject();
    run[key] = v;
    r["run"] = run;
  };
  const Case cases[] = {
      {"schema", [](QJsonObject& r) { r["schema"] = "scorva-results/2"; }, "scorva-results/2"},
      {"title", [&](QJsonObject& r) { runField(r, "title", "Another survey"); }, "title"},
      {"counts",
       [&](QJsonObject& r) {
         runField(r, "observers", QJsonObject{{"read", 12}, {"analysed", 12}});
       },
       "observers"},
      {"removals",
       [&](QJsonObject& r) {
         runField(r, "removals",
                  QJsonObject{{"observers", QJsonArray{}}, {"stimuli", QJsonArray{}}});
       },
       "removals"},
  };
  for (const Case& c : cases) {
    RunFiles run;
    c.change(run.results);
    run.save();
    ResultsLoad load = loadResults(run.json, run.report);
    EXPECT_FALSE(load.results.has_value()) << c.what;
    EXPECT_TRUE(load.problem.contains(c.said)) << c.what << ": " << load.problem.toStdString();
  }
  RunFiles broken;
  writeAll(broken.json, "{\"schema\": ");
  EXPECT_FALSE(loadResults(broken.json, broken.report).results.has_value());
  RunFiles none;
  ResultsLoad absent = loadResults(none.json, none.report);
  EXPECT_FALSE(absent.results.has_value());
  EXPECT_TRUE(absent.problem.isEmpty());
}

TEST(Charts, TheExampleRunsChartsAndTheirReasons) {
  RunFiles run;
  std::vector<Chart> charts = buildCharts(results::readRunResults(run.results));
  auto find = [&](const QString& id) -> const Chart* {
    for (const auto& c : charts)
      if (c.id == id) return &c;
    return nullptr;
  };
  const Chart* scree = find("scree");
  ASSERT_TRUE(scree);
  EXPECT_EQ(scree->points.size(), 11u);
  EXPECT_TRUE(scree->points[1].marked);   // component 2 kept
  EXPECT_FALSE(scree->points[2].marked);  // component 3 not
  ASSERT_EQ(scree->lines.size(), 1u);
  EXPECT_EQ(scree->lines[0].at, 1.0);
  ASSERT_TRUE(find("loadings-1-2"));
  EXPECT_EQ(find("loadings-1-2")->points[6].label, "O8");  // observer 7 was removed
  const Chart* means = find("means");
  ASSERT_TRUE(means);
  // coast01: mean 3.182, sd 0.982, n 11: t(10) = 2.228, the engine's interval.
  bool seen = false;
  for (const auto& p : means->points)
    if (p.tip.startsWith("coast01")) {
      seen = true;
      EXPECT_NEAR(p.high - p.y, 2.228 * 0.98165 / std::sqrt(11.0), 1e-3);
    }
  EXPECT_TRUE(seen);
  // Sorted within each condition, conditions in order.
  for (std::size_t i = 1; i < means->points.size(); ++i) {
    const auto &a = means->points[i - 1], &b = means->points[i];
    EXPECT_TRUE(a.group < b.group || (a.group == b.group && a.y <= b.y)) << i;
  }
  const Chart* screening = find("screening");
  ASSERT_TRUE(screening);
  int removed = 0;
  for (const auto& p : screening->points)
    if (p.marked) {
      ++removed;
      EXPECT_TRUE(p.tip.contains("excluded on the control file"));
    }
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(find("scores")->emptyReason.contains("Display 15"));
  EXPECT_TRUE(find("pairs")->emptyReason.contains("Display 8"));
  // The charts without data, and the one line that names them with their reasons.
  std::vector<QString> without;
  for (const auto& c : charts)
    if (!hasData(c)) without.push_back(c.id);
  EXPECT_EQ(without, (std::vector<QString>{"scores", "pairs"}));
  EXPECT_EQ(notDrawnLine(charts),
            "Not drawn: Component scores of the stimuli (Display 15 (PCA Component scores) is not "
            "switched on for this run); Pairs of measures (Display 8 (Scattergrams) is not "
            "switched on for this run).");
  std::vector<Chart> drawn;
  for (const auto& c : charts)
    if (hasData(c)) drawn.push_back(c);
  EXPECT_EQ(notDrawnLine(drawn), "");
  Chart blank;
  blank.title = "Blank";
  EXPECT_FALSE(hasData(blank));
  EXPECT_EQ(notDrawnLine({blank}), "Not drawn: Blank (Nothing to draw).");
}

// A name holding a place marker ("%2") stays whole in the tooltips: the numbers are filled
// in with the names, not after them.
TEST(Charts, TooltipsKeepANameThatHoldsAPlaceMarker) {
  QByteArray bytes = readAll(kData + "/PHOTOS.json");
  bytes.replace("\"coast01\"", "\"coast%2 01\"");
  const std::vector<Chart> charts =
      buildCharts(results::readRunResults(QJsonDocument::fromJson(bytes).object()));
  int seen = 0;
  for (const Chart& c : charts)
    for (const ChartPoint& p : c.points)
      if (p.tip.contains("coast%2")) {
        ++seen;
        EXPECT_TRUE(p.tip.startsWith("coast%2 01"))
            << c.id.toStdString() << ": " << p.tip.toStdString();
        if (c.id == "means")
          EXPECT_TRUE(p.tip.startsWith("coast%2 01: mean 3.182")) << p.tip.toStdString();
      }
  EXPECT_GE(seen, 1);
}

namespace {

// The texts of an SVG drawing with their places (QSvgGenerator writes each with its x and
// y, in the drawing's units when nothing is transformed).
struct SvgText {
  double x = 0, y = 0;
  QString text;
};

std::vector<SvgText> svgTexts(const QString& svg) {
  std::vector<SvgText> out;
  static const QRegularExpression text(
      QStringLiteral("<text[^>]*? x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*>([^<]*)</text>"));
  for (auto it = text.globalMatch(svg); it.hasNext();) {
    const auto m = it.next();
    out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).trimmed()});
  }
  return out;
}

QStringList textsOf(const std::vector<SvgText>& texts) {
  QStringList out;
  for (const auto& t : texts) out << t.text;
  return out;
}

}  // namespace

// What the drawings say: the lettering named with a generic fallback, every component of
// the scree plot ticked, the reference lines with their values, point labels that neither
// overlap each other nor leave the plot, and a means chart of many stimuli drawn as bands,
// not as a whisker a stimulus.
TEST(Charts, DrawingsNameTheirFontTickWriteValuesAndKeepLabelsApart) {
  RunFiles run;
  std::vector<Chart> charts = buildCharts(results::readRunResults(run.results));
  auto chart = [&](const QString& id) {
    for (const auto& c : charts)
      if (c.id == id) return c;
    return Chart();
  };
  const QString family = "font-family=\"'DejaVu Sans', Verdana, Arial, Helvetica, sans-serif\"";
  const QString scree = QString::fromUtf8(chartSvg(chart("scree"), QSize(960, 600)));
  const QStringList screeTexts = textsOf(svgTexts(scree));
  for (int k = 1; k <= 11; ++k)
    EXPECT_TRUE(screeTexts.contains(QString::number(k))) << "component " << k;
  EXPECT_TRUE(screeTexts.contains("minimum eigenvalue 1")) << qPrintable(screeTexts.join('|'));
  EXPECT_TRUE(scree.contains(family));
  EXPECT_FALSE(scree.contains("Sans Serif"));
  // A line through a point, and one the plot's line crosses near its left end: each label
  // goes where no point is and the plot's line does not pass.
  for (const double at : {chart("scree").points[1].y,
                          (chart("scree").points[0].y + chart("scree").points[1].y) / 2}) {
    Chart through = chart("scree");
    through.lines[0].at = at;
    std::vector<QPointF> dots;
    {
      QImage image(960, 600, QImage::Format_ARGB32);
      QPainter painter(&image);
      drawChart(painter, QRectF(0, 0, 960, 600), through, &dots);
    }
    QFont lettering("DejaVu Sans");
    lettering.setPixelSize(12);
    const QFontMetricsF metrics(lettering);
    bool written = false;
    for (const SvgText& t : svgTexts(QString::fromUtf8(chartSvg(through, QSize(960, 600))))) {
      if (!t.text.startsWith("minimum eigenvalue ")) continue;
      written = true;
      const QRectF box(t.x, t.y - metrics.ascent(), metrics.horizontalAdvance(t.text),
                       metrics.height());
      for (const QPointF& d : dots)
        EXPECT_FALSE(box.adjusted(-4, -4, 4, 4).contains(d)) << d.x() << "," << d.y();
      for (std::size_t i = 1; i < dots.size(); ++i)
        for (int k = 0; k <= 400; ++k)  // points along the plot's line
          EXPECT_FALSE(box.contains(dots[i - 1] + (dots[i] - dots[i - 1]) * (k / 400.0)))
              << "segment " << i;
    }
    EXPECT_TRUE(written);
  }

  // The screening chart with both rules, and observers crowded round one place: the
  // thresholds carry their values; the labels drawn do not overlap and stay in the plot.
  Chart screening = chart("screening");
  ASSERT_EQ(screening.lines.size(), 2u);
  for (int i = 0; i < 24; ++i) {
    ChartPoint p;
    p.x = 4 + 0.02 * (i % 6);
    p.y = 0.5 + 0.01 * (i / 6);
    p.label = QString("O%1").arg(100 + i);
    screening.points.push_back(p);
  }
  const QSize size(960, 600);
  const std::vector<SvgText> texts = svgTexts(QString::fromUtf8(chartSvg(screening, size)));
  const QStringList words = textsOf(texts);
  for (const ReferenceLine& l : screening.lines)
    EXPECT_TRUE(words.contains(l.label + " " + QString::number(l.at, 'g', 4)))
        << qPrintable(words.join('|'));
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  const QFontMetricsF fm(font);
  std::vector<QRectF> boxes;
  int labels = 0;
  for (const SvgText& t : texts) {
    if (!QRegularExpression("^O[0-9]+$").match(t.text).hasMatch()) continue;
    ++labels;
    const QRectF box(t.x, t.y - fm.ascent(), fm.horizontalAdvance(t.text), fm.ascent());
    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(box)) << qPrintable(t.text);
    for (const QRectF& other : boxes)
      EXPECT_FALSE(other.adjusted(0.5, 0.5, -0.5, -0.5).intersects(box)) << qPrintable(t.text);
    boxes.push_back(box);
  }
  EXPECT_GT(labels, 8);                             // most stay
  EXPECT_LT(labels, int(screening.points.size()));  // the crowded ones go

  // 1,500 stimuli in three conditions.
  Chart many = chart("means");
  many.points.clear();
  many.categories.clear();
  for (int i = 0; i < 1500; ++i) {
    ChartPoint p;
    p.x = i;
    p.y = 3 + 4.0 * (i % 500) / 500;
    p.low = p.y - 0.4;
    p.high = p.y + 0.4;
    p.group = i / 500;
    many.points.push_back(p);
    many.categories << QString("s%1").arg(i);
  }
  const QString band = QString::fromUtf8(chartSvg(many, QSize(960, 600)));
  EXPECT_LT(band.count("<polyline") + band.count("<path") + band.count("<line"), 100);
  // A few stimuli keep a whisker each.
  many.points.resize(40);
  many.categories = many.categories.mid(0, 40);
  const QString whiskers = QString::fromUtf8(chartSvg(many, QSize(960, 600)));
  EXPECT_GT(whiskers.count("<polyline") + whiskers.count("<path") + whiskers.count("<line"), 40);
}

// The HTML's tables: p values by the report's rule, one number of decimals a column,
// numbers right-aligned and words left; the charts without data left out and named.
TEST(Html, TablesFollowTheReportsRulesAndChartsWithoutDataAreNamed) {
  RunFiles run;
  const QString target = run.dir.filePath("report.html");
  HtmlOutcome out = writeHtmlReport(target, run.report, results::readRunResults(run.results));
  ASSERT_TRUE(out.ok) << out.error.toStdString();
  const QString html = QString::fromUtf8(readAll(target));
  EXPECT_EQ(out.charts, 6);  // reliability by number of observers among them
  EXPECT_EQ(int(html.count("<svg")), 6);
  EXPECT_FALSE(html.contains("chart-scores"));
  EXPECT_TRUE(html.contains("<p class=\"notdrawn\">Not drawn: Component scores of the stimuli"));
  EXPECT_TRUE(
      html.contains("font-family=\"'DejaVu Sans', Verdana, Arial, Helvetica, sans-serif\""));
  // The example's ICC p values are all below 0.0001, as its report says.
  EXPECT_EQ(int(html.count("<td>&lt; 0.0001</td>")), 6);
  EXPECT_FALSE(html.contains("0.0000</td>"));
  static const QRegularExpression tableRe("<table>(.*?)</table>",
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression rowRe("<tr>(.*?)</tr>");
  static const QRegularExpression cellRe("<td( class=\"t\")?>([^<]*)</td>");
  static const QRegularExpression numberRe("-?[0-9]+(\\.([0-9]+))?");
  static const QRegularExpression wordRe("[A-Za-z]");
  int tables = 0;
  for (auto t = tableRe.globalMatch(html); t.hasNext(); ++tables) {
    const QString table = t.next().captured(1);
    std::map<int, std::set<int>> decimals;  // column: the numbers of decimals in it
    for (auto r = rowRe.globalMatch(table); r.hasNext();) {
      const QString row = r.next().captured(1);
      int column = 0;
      for (auto c = cellRe.globalMatch(row); c.hasNext(); ++column) {
        const auto m = c.next();
        const bool left = !m.captured(1).isEmpty();
        const QString text = QString(m.captured(2)).replace("&lt;", "<").replace("&amp;", "&");
        if (text.isEmpty()) continue;
        const bool words = wordRe.match(text).hasMatch();
        EXPECT_EQ(left, words) << qPrintable(text);
        if (words || text.startsWith("<")) continue;
        for (auto n = numberRe.globalMatch(text); n.hasNext();)
          decimals[column].insert(int(n.next().captured(2).size()));
      }
    }
    for (const auto& [column, counts] : decimals)
      EXPECT_EQ(counts.size(), 1u) << "table " << tables << " column " << column;
  }
  EXPECT_EQ(tables, 6);
}

// Display 3's figures over every rating are read into their typed values (a count of
// observers that no number reaches is none), a value of the wrong kind names its key, and
// the chart of reliability by number of observers draws both coefficients over the
// decision study's rows with this study's k marked on each and the three targets.
TEST(Results, TheReliabilityOverEveryRatingAndItsChart) {
  RunFiles run;
  QJsonObject displays = run.results["displays"].toObject();
  QJsonObject d3 = displays["3"].toObject();
  const QJsonObject added = QJsonDocument::fromJson(R"json({
    "krippendorffAlphaLevels": {"nominal": {"value": 0.3, "ci95": [0.1, 0.5]},
                                "ratio": {"value": null, "ci95": [null, null]}},
    "omega": {"value": 0.91, "observers": 11, "stimuli": 30},
    "varianceComponents": {"method": "REML", "ratings": 370, "observers": 11, "stimuli": 34,
                           "mean": 5.5, "stimulus": {"variance": 1.0, "share": 0.4},
                           "observer": {"variance": 0.5, "share": 0.2},
                           "residual": {"variance": 1.0, "share": 0.4}},
    "reliability": {"k": 4.0, "intervalMethod": "profile likelihood (REML)",
                    "icc": {"ICC(A,1)": {"value": 0.4, "ci95": [0.3, 0.5]},
                            "ICC(C,k)": {"value": 0.8, "ci95": [0.7, 0.85]},
                            "ICC(A,k)": {"value": 0.72, "ci95": [0.6, 0.8]}}},
    "decisionStudy": {"rows": [{"observers": 1, "eRho2": 0.5, "phi": 0.4},
                               {"observers": 2, "eRho2": 0.667, "phi": 0.571},
                               {"observers": 5, "eRho2": 0.833, "phi": 0.769},
                               {"observers": 50, "eRho2": 0.98, "phi": 0.971}],
                      "observersNeeded": [{"target": 0.7, "eRho2": 3, "phi": 4},
                                          {"target": 0.9, "eRho2": 9, "phi": null}]}})json")
                                .object();
  ASSERT_EQ(added.size(), 5);
  for (auto m = added.begin(); m != added.end(); ++m) d3[m.key()] = m.value();
  displays["3"] = d3;
  run.results["displays"] = displays;
  const results::RunResults r = results::readRunResults(run.results);
  ASSERT_TRUE(r.agreement && r.agreement->reliability && r.agreement->omega);
  const auto& a = *r.agreement;
  EXPECT_EQ(a.krippendorffLevels.at("nominal").ci95.upper, 0.5);
  EXPECT_TRUE(std::isnan(a.krippendorffLevels.at("ratio").value));
  EXPECT_EQ(a.omega->value, 0.91);
  const auto& rel = *a.reliability;
  EXPECT_EQ(rel.ratings, 370);
  EXPECT_EQ(rel.observer.share, 0.2);
  EXPECT_EQ(rel.intervalMethod, "profile likelihood (REML)");
  EXPECT_EQ(rel.icc.at("ICC(A,1)").ci95.lower, 0.3);
  ASSERT_EQ(rel.decision.size(), 4u);
  EXPECT_EQ(rel.decision[2].observers, 5);
  ASSERT_EQ(rel.needed.size(), 2u);
  EXPECT_EQ(rel.needed[1].eRho2, 9);
  EXPECT_FALSE(rel.needed[1].phi.has_value());

  const std::vector<Chart> charts = buildCharts(r);
  const auto chart = std::find_if(charts.begin(), charts.end(),
                                  [](const Chart& c) { return c.id == "reliability"; });
  ASSERT_NE(chart, charts.end());
  EXPECT_EQ(chart->title, "Reliability by number of observers");
  ASSERT_TRUE(hasData(*chart));
  EXPECT_TRUE(chart->logX);
  // Each curve: the four rows and k = 4 between 2 and 5, marked (negated here), at ICC(C,k)
  // and ICC(A,k).
  const std::vector<std::pair<double, double>> curves[2] = {
      {{1, 0.5}, {2, 0.667}, {4, -0.8}, {5, 0.833}, {50, 0.98}},
      {{1, 0.4}, {2, 0.571}, {4, -0.72}, {5, 0.769}, {50, 0.971}}};
  for (int g = 0; g < 2; ++g) {
    std::vector<std::pair<double, double>> curve;
    for (const ChartPoint& p : chart->points)
      if (p.group == g) curve.emplace_back(p.x, p.marked ? -p.y : p.y);
    EXPECT_EQ(curve, curves[g]) << g;
  }
  std::vector<double> targets;
  for (const ReferenceLine& l : chart->lines) {
    if (l.horizontal)
      targets.push_back(l.at);
    else
      EXPECT_EQ(l.at, 4.0);
  }
  EXPECT_EQ(targets, (std::vector<double>{0.7, 0.8, 0.9}));
  const QString svg = QString::fromUtf8(chartSvg(*chart, QSize(640, 420)));
  for (const char* tick : {">1<", ">2<", ">5<", ">10<", ">20<", ">50<"})
    EXPECT_TRUE(svg.contains(tick)) << tick;  // the logarithmic axis's ticks

  // Display 3 without these members (an earlier engine's file): the chart says why.
  QJsonObject earlier = run.results, earlierDisplays = displays, earlier3 = d3;
  for (auto m = added.begin(); m != added.end(); ++m) earlier3.remove(m.key());
  earlierDisplays["3"] = earlier3;
  earlier["displays"] = earlierDisplays;
  for (const Chart& c : buildCharts(results::readRunResults(earlier)))
    if (c.id == "reliability") EXPECT_TRUE(c.emptyReason.contains("earlier engine"));

  QJsonObject study = d3["decisionStudy"].toObject();
  QJsonArray rows = study["rows"].toArray();
  QJsonObject row = rows[1].toObject();
  row["phi"] = "high";
  rows[1] = row;
  study["rows"] = rows;
  d3["decisionStudy"] = study;
  displays["3"] = d3;
  run.results["displays"] = displays;
  run.save();
  const ResultsLoad load = loadResults(run.json, run.report);
  EXPECT_FALSE(load.results.has_value());
  EXPECT_TRUE(
      load.problem.contains("displays.3.decisionStudy.rows[1].phi: expected a number or null"))
      << load.problem.toStdString();
}

TEST(Html, AFailedWriteNamesThePathAndKeepsTheEarlierFile) {
  RunFiles run;
  QString target = run.dir.filePath("report.html");
  writeAll(target, "earlier");
  // The report cannot be read: nothing is written.
  HtmlOutcome missing = writeHtmlReport(target, run.dir.filePath("none.out"), std::nullopt);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.error.contains("none.out"));
  EXPECT_EQ(readAll(target), "earlier");
  // A folder that does not exist.
  QString nowhere = run.dir.filePath("no/such/folder/report.html");
  HtmlOutcome failed = writeHtmlReport(nowhere, run.report, results::readRunResults(run.results));
  EXPECT_FALSE(failed.ok);
  EXPECT_TRUE(failed.error.contains(nowhere));
  // Without results: the text alone, with the reason.
  HtmlOutcome alone = writeHtmlReport(target, run.report, std::nullopt, "no charts: <reason>");
  ASSERT_TRUE(alone.ok) << alone.error.toStdString();
  QByteArray html = readAll(target);
  EXPECT_EQ(alone.charts, 0);
  EXPECT_TRUE(html.contains("no charts: &lt;reason&gt;"));
  EXPECT_TRUE(html.contains("Display 19. Analysis by Observers"));
  EXPECT_FALSE(html.contains("<svg"));
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
