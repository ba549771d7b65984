#pragma once
// The charts of a run, built from its results file and drawn with QPainter, so one drawing
// serves the window, PNG, SVG, the PDF and the HTML export.
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

class QPainter;

namespace tabrix {

struct ChartPoint {
  double x = 0;
  double y = 0;
  int group = 0;        // index into Chart::groups (colour)
  QString label;        // drawn beside the point when the chart is not crowded
  QString tip;          // the tooltip in the window
  bool marked = false;  // drawn as a cross (kept components, removed observers)
  double low = std::numeric_limits<double>::quiet_NaN();  // an interval, when both are set
  double high = std::numeric_limits<double>::quiet_NaN();
};

struct ReferenceLine {
  bool horizontal = true;
  double at = 0;
  QString label;
};

struct Chart {
  enum class Kind { Line, Scatter, Bars, Intervals };
  QString id;  // a file-name-safe name: "scree", "loadings-1-2"
  QString title;
  QString xLabel;
  QString yLabel;
  Kind kind = Kind::Scatter;
  QStringList groups;      // legend
  QStringList categories;  // x labels of Bars and Intervals (one per x position)
  std::vector<ChartPoint> points;
  std::vector<ReferenceLine> lines;
  QString emptyReason;  // set when there is nothing to draw: said in the frame instead
};

// Every chart the run's results allow, in a fixed order; a chart whose display is off or
// whose data is too thin comes with its reason.
std::vector<Chart> buildCharts(const QJsonObject& results);

// Draws CHART into AREA. When POSITIONS is given it receives each point's place in AREA
// (for tooltips).
void drawChart(QPainter& painter, const QRectF& area, const Chart& chart,
               std::vector<QPointF>* positions = nullptr);

QImage chartImage(const Chart& chart, QSize size);
// An SVG document of the chart (with its XML prolog).
QByteArray chartSvg(const Chart& chart, QSize size);

// The two-sided 95% quantile of Student's t with DF degrees of freedom.
double tQuantile975(int df);

}  // namespace tabrix
