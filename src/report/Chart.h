// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart as data: its points, reference lines, legend and labels, or the reason it is
// empty. ChartData builds them from a run's results; ChartDrawing draws them.
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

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
  // Line: one line through every point in order; Curves: each group's points joined in its
  // colour, in order.
  enum class Kind { Line, Scatter, Bars, Intervals, Curves };
  QString id;  // a file-name-safe name: "scree", "loadings-1-2"
  QString title;
  QString xLabel;
  QString yLabel;
  Kind kind = Kind::Scatter;
  QStringList groups;      // legend
  QStringList categories;  // x labels of Bars and Intervals (one per x position)
  std::vector<ChartPoint> points;
  std::vector<ReferenceLine> lines;
  bool logX = false;    // the x axis is logarithmic (every x above 0)
  QString emptyReason;  // set when there is nothing to draw: said in the frame instead
};

}  // namespace tabrix
