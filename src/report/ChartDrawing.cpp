// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ChartDrawing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "report/ChartData.h"

namespace tabrix {

namespace {

// The charts' lettering: a family the desktop has (or stands in for), and in SVG the same
// with the common others and a generic fallback, for a browser.
constexpr const char* kChartFamily = "DejaVu Sans";
constexpr const char* kChartFamilies = "'DejaVu Sans', Verdana, Arial, Helvetica, sans-serif";

// Many intervals side by side are a solid band of whiskers: above this many points each
// condition's intervals are drawn as one band round its sorted means.
constexpr std::size_t kBandAbove = 300;

// Tick step: 1, 2 or 5 times a power of ten, about five ticks over SPAN.
double niceStep(double span) {
  if (!(span > 0)) return 1;
  double raw = span / 5;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double f = raw / mag;
  return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * mag;
}

QColor colour(int i) {
  static const QColor palette[] = {
      QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),   QColor(255, 127, 14),
      QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(127, 127, 127)};
  return palette[((i % 8) + 8) % 8];
}

QString tickText(double v, double step) {
  int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
  return QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'f', std::min(decimals, 6));
}

// The plot's rectangle and the data ranges it shows, with the mapping from data to drawing.
// On a logarithmic x axis, xMin and xMax are the logarithms of its ends.
struct PlotArea {
  QRectF rect;
  bool logX = false;
  double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
  double axis(double x) const { return logX ? std::log10(x) : x; }
  double X(double x) const { return rect.left() + (axis(x) - xMin) / (xMax - xMin) * rect.width(); }
  double Y(double y) const { return rect.bottom() - (y - yMin) / (yMax - yMin) * rect.height(); }
};

// Below the plot: the category labels (rotated when there are many) or the x ticks.
struct CategoryLabels {
  double height = 0;
  bool rotate = false;
};

bool isCategorical(const Chart& chart) {
  return chart.kind == Chart::Kind::Bars || chart.kind == Chart::Kind::Intervals;
}

// Draws the title centred at the top of AREA and returns its rectangle.
QRectF drawTitle(QPainter& painter, const QRectF& area, const Chart& chart, const QFont& font) {
  QFont titleFont = font;
  titleFont.setPixelSize(15);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  QRectF titleRect(area.left(), area.top() + 4, area.width(),
                   QFontMetricsF(titleFont).height() + 4);
  painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, chart.title);
  painter.setFont(font);
  return titleRect;
}

// A dashed frame under the title with the reason there is nothing to draw.
void drawEmptyFrame(QPainter& painter, const QRectF& area, const QRectF& titleRect,
                    const Chart& chart) {
  painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
  QRectF frame = area.adjusted(20, titleRect.height() + 12, -20, -20);
  painter.drawRect(frame);
  painter.setPen(QColor(80, 80, 80));
  painter.drawText(frame.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   notDrawnReason(chart));
}

// The ranges of the points, their intervals and the reference lines, padded; categories
// take one unit each.
void fitRanges(PlotArea& plot, const Chart& chart) {
  plot.logX = chart.logX;
  for (const auto& p : chart.points) {
    plot.xMin = std::min(plot.xMin, plot.axis(p.x));
    plot.xMax = std::max(plot.xMax, plot.axis(p.x));
    plot.yMin = std::min(plot.yMin, std::isnan(p.low) ? p.y : std::min(p.y, p.low));
    plot.yMax = std::max(plot.yMax, std::isnan(p.high) ? p.y : std::max(p.y, p.high));
  }
  for (const auto& l : chart.lines) {
    if (l.horizontal) {
      plot.yMin = std::min(plot.yMin, l.at);
      plot.yMax = std::max(plot.yMax, l.at);
    } else {
      plot.xMin = std::min(plot.xMin, plot.axis(l.at));
      plot.xMax = std::max(plot.xMax, plot.axis(l.at));
    }
  }
  if (chart.kind == Chart::Kind::Bars) plot.yMin = 0;
  if (isCategorical(chart)) {
    plot.xMin = -0.5;
    plot.xMax = std::max<double>(chart.categories.size(), 1) - 0.5;
  } else {
    double pad = (plot.xMax - plot.xMin) * 0.06;
    if (pad <= 0) pad = std::max(std::abs(plot.xMax) * 0.1, 0.5);
    plot.xMin -= pad;
    plot.xMax += pad;
  }
  double pad = (plot.yMax - plot.yMin) * 0.06;
  if (pad <= 0) pad = std::max(std::abs(plot.yMax) * 0.1, 0.5);
  if (chart.kind != Chart::Kind::Bars || plot.yMin != 0) plot.yMin -= pad;
  plot.yMax += pad;
}

// Category labels stand rotated below the axis when there are many.
CategoryLabels categoryLabelsFor(const QRectF& area, const Chart& chart, const QFontMetricsF& fm) {
  CategoryLabels labels{fm.height() + 4, false};
  if (!isCategorical(chart)) return labels;
  double widest = 0;
  for (const auto& s : chart.categories) widest = std::max(widest, fm.horizontalAdvance(s));
  double slot = (area.width() - 90) / std::max<double>(chart.categories.size(), 1);
  if (widest + 4 > slot) {
    labels.rotate = true;
    labels.height = std::min(widest, 90.0) + 6;
  }
  return labels;
}

// The plot's rectangle: left of it the y ticks, above it the title and the legend's row,
// below it the x labels and the axis title.
QRectF plotRect(const QRectF& area, const QRectF& titleRect, const Chart& chart,
                const CategoryLabels& labels, const QFontMetricsF& fm) {
  // The legend stands in a row of its own under the title, clear of the points.
  const double legendHeight = chart.groups.size() > 1 ? fm.height() + 6 : 0;
  return QRectF(
      area.left() + 64, titleRect.bottom() + 8 + legendHeight, area.width() - 64 - 16,
      area.height() - titleRect.height() - 16 - legendHeight - labels.height - fm.height() - 18);
}

void drawYTicks(QPainter& painter, const QRectF& area, const PlotArea& plot,
                const QFontMetricsF& fm) {
  double yStep = niceStep(plot.yMax - plot.yMin);
  painter.setPen(QColor(60, 60, 60));
  for (double t = std::ceil(plot.yMin / yStep) * yStep; t <= plot.yMax + yStep * 1e-9; t += yStep) {
    painter.setPen(QColor(230, 230, 230));
    painter.drawLine(QPointF(plot.rect.left(), plot.Y(t)), QPointF(plot.rect.right(), plot.Y(t)));
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(area.left(), plot.Y(t) - fm.height() / 2, 58, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, tickText(t, yStep));
  }
}

void drawCategoryLabels(QPainter& painter, const Chart& chart, const PlotArea& plot,
                        const CategoryLabels& labels, const QFontMetricsF& fm) {
  int n = chart.categories.size();
  int every =
      labels.rotate ? std::max(1, int(std::ceil(n * (fm.height() + 2) / plot.rect.width()))) : 1;
  for (int i = 0; i < n; i += every) {
    double x = plot.X(i);
    if (labels.rotate) {
      painter.save();
      painter.translate(x + fm.ascent() / 2 - 2, plot.rect.bottom() + 4);
      painter.rotate(-90);
      painter.drawText(QRectF(-labels.height + 6, -fm.ascent(), labels.height - 6, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter,
                       fm.elidedText(chart.categories[i], Qt::ElideRight, labels.height - 6));
      painter.restore();
    } else {
      painter.drawText(QRectF(x - 40, plot.rect.bottom() + 3, 80, fm.height()), Qt::AlignCenter,
                       chart.categories[i]);
    }
  }
}

void drawXTick(QPainter& painter, const PlotArea& plot, const QFontMetricsF& fm, double t,
               const QString& text) {
  painter.setPen(QColor(230, 230, 230));
  painter.drawLine(QPointF(plot.X(t), plot.rect.top()), QPointF(plot.X(t), plot.rect.bottom()));
  painter.setPen(QColor(60, 60, 60));
  painter.drawText(QRectF(plot.X(t) - 40, plot.rect.bottom() + 3, 80, fm.height()), Qt::AlignCenter,
                   text);
}

void drawXTicks(QPainter& painter, const Chart& chart, const PlotArea& plot,
                const QFontMetricsF& fm) {
  if (plot.logX) {
    // 1, 2 and 5 times each power of ten within the axis.
    for (double decade = std::pow(10.0, std::floor(plot.xMin)); decade <= std::pow(10.0, plot.xMax);
         decade *= 10)
      for (const double f : {1.0, 2.0, 5.0}) {
        const double t = f * decade;
        if (plot.axis(t) >= plot.xMin && plot.axis(t) <= plot.xMax)
          drawXTick(painter, plot, fm, t, QString::number(t, 'g', 6));
      }
    return;
  }
  double xStep = niceStep(plot.xMax - plot.xMin);
  // A line over whole numbers (the components) is ticked at each of them up to twenty.
  if (chart.kind == Chart::Kind::Line)
    xStep = chart.points.size() <= 20 ? 1.0 : std::max(1.0, xStep);
  for (double t = std::ceil(plot.xMin / xStep) * xStep; t <= plot.xMax + xStep * 1e-9; t += xStep)
    drawXTick(painter, plot, fm, t, tickText(t, xStep));
}

// The plot's frame and the two axis titles.
void drawAxes(QPainter& painter, const QRectF& area, const Chart& chart, const QRectF& plot,
              const QFontMetricsF& fm) {
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  painter.drawText(QRectF(plot.left(), area.bottom() - fm.height() - 4, plot.width(), fm.height()),
                   Qt::AlignCenter, chart.xLabel);
  painter.save();
  painter.translate(area.left() + 2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), fm.height()), Qt::AlignCenter,
                   fm.elidedText(chart.yLabel, Qt::ElideRight, plot.height()));
  painter.restore();
}

// A reference line's words with its value: "minimum eigenvalue 1".
QString referenceText(const ReferenceLine& l) {
  return l.label + ' ' + QString::number(l.at, 'g', 4);
}

// The reference lines (their labels come after the points).
void drawReferenceLines(QPainter& painter, const Chart& chart, const PlotArea& plot) {
  painter.setPen(QPen(QColor(120, 120, 120), 1.2, Qt::DashLine));
  for (const auto& l : chart.lines) {
    if (l.horizontal)
      painter.drawLine(QPointF(plot.rect.left(), plot.Y(l.at)),
                       QPointF(plot.rect.right(), plot.Y(l.at)));
    else
      painter.drawLine(QPointF(plot.X(l.at), plot.rect.top()),
                       QPointF(plot.X(l.at), plot.rect.bottom()));
  }
}

// What a label may not be written over: the dots and the labels already written, and the
// line of a Line chart.
struct TakenRoom {
  std::vector<QRectF> boxes;
  std::vector<QLineF> segments;

  bool collides(const QRectF& box) const {
    if (std::any_of(boxes.begin(), boxes.end(),
                    [&box](const QRectF& t) { return t.intersects(box); }))
      return true;
    const QLineF edges[] = {
        QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
        QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft())};
    return std::any_of(segments.begin(), segments.end(), [&](const QLineF& s) {
      return box.contains(s.p1()) || box.contains(s.p2()) ||
             std::any_of(std::begin(edges), std::end(edges), [&s](const QLineF& e) {
               return s.intersects(e) == QLineF::BoundedIntersection;
             });
    });
  }
};

// Each reference line's words with its value, inside the plot beside its line where no
// point or earlier label is: a horizontal line's at its left end or its right, above or
// below; a vertical line's at its top or its bottom, right or left. The first place clear
// of them is taken (else the first inside the plot), and kept as taken room, so no point
// label is written over it.
void drawReferenceLabels(QPainter& painter, const Chart& chart, const PlotArea& plot,
                         const QFontMetricsF& fm, TakenRoom& taken) {
  for (const auto& l : chart.lines) {
    if (l.label.isEmpty()) continue;
    const QString text = referenceText(l);
    const double w = fm.horizontalAdvance(text) + 2, h = fm.height();
    const QRectF& r = plot.rect;
    std::vector<QRectF> tries;
    if (l.horizontal) {
      const double y = plot.Y(l.at);
      for (const double top : {y - h - 1, y + 2})
        for (const double left : {r.left() + 4, r.right() - 4 - w})
          tries.emplace_back(left, top, w, h);
    } else {
      const double x = plot.X(l.at);
      for (const double top : {r.top() + 2, r.bottom() - 2 - h})
        for (const double left : {x + 4, x - 4 - w}) tries.emplace_back(left, top, w, h);
    }
    QRectF box;
    for (const QRectF& t : tries) {
      if (!r.contains(t)) continue;
      if (box.isNull()) box = t;
      if (!taken.collides(t)) {
        box = t;
        break;
      }
    }
    if (box.isNull()) box = tries.front();
    painter.setPen(QColor(70, 70, 70));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    taken.boxes.push_back(box);
  }
}

// A point's label beside it: right, left, right above, right below, left above or left
// below, the first of these that stays in the plot and clear of the room already taken;
// none when all collide.
void drawPointLabel(QPainter& painter, const ChartPoint& p, const QPointF& q, const QRectF& plot,
                    const QFontMetricsF& fm, TakenRoom& taken) {
  const double w = fm.horizontalAdvance(p.label) + 1, h = fm.height();
  const double gap = p.marked ? 8 : 5;  // clear of a marked point's ring
  const QRectF tries[] = {
      QRectF(q.x() + gap, q.y() - h / 2, w, h),     QRectF(q.x() - gap - w, q.y() - h / 2, w, h),
      QRectF(q.x() + gap, q.y() - h - 1, w, h),     QRectF(q.x() + gap, q.y() + 1, w, h),
      QRectF(q.x() - gap - w, q.y() - h - 1, w, h), QRectF(q.x() - gap - w, q.y() + 1, w, h)};
  for (const QRectF& box : tries) {
    if (!plot.contains(box) || taken.collides(box)) continue;
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, p.label);
    taken.boxes.push_back(box);
    return;
  }
}

// A Line chart's line through its points, in their order.
void drawLinePath(QPainter& painter, const Chart& chart, const PlotArea& plot) {
  QPainterPath path;
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    QPointF q(plot.X(chart.points[i].x), plot.Y(chart.points[i].y));
    if (i == 0)
      path.moveTo(q);
    else
      path.lineTo(q);
  }
  painter.setPen(QPen(QColor(90, 90, 90), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

// A Curves chart's lines: each group's points joined in the group's colour, in order.
void drawCurves(QPainter& painter, const Chart& chart, const PlotArea& plot) {
  painter.setBrush(Qt::NoBrush);
  for (int g = 0; g < std::max<int>(chart.groups.size(), 1); ++g) {
    QPainterPath path;
    bool first = true;
    for (const ChartPoint& p : chart.points) {
      if (p.group != g) continue;
      const QPointF q(plot.X(p.x), plot.Y(p.y));
      if (first)
        path.moveTo(q);
      else
        path.lineTo(q);
      first = false;
    }
    painter.setPen(QPen(colour(g), 1.8));
    painter.drawPath(path);
  }
}

// A bar in its group's place within the category's slot; returns the bar's centre.
QPointF drawBar(QPainter& painter, const Chart& chart, const PlotArea& plot, const ChartPoint& p) {
  const int groups = std::max<int>(chart.groups.size(), 1);
  double slot = plot.rect.width() / std::max<double>(chart.categories.size(), 1) * 0.8;
  double w = slot / groups;
  double left = plot.X(p.x) - slot / 2 + w * p.group;
  QRectF bar(left, plot.Y(p.y), w, plot.Y(0) - plot.Y(p.y));
  painter.fillRect(bar, colour(p.group));
  return bar.center();
}

// A dot (ringed when marked) with its interval's whiskers on an Intervals chart; returns its
// place.
QPointF drawDot(QPainter& painter, const Chart& chart, const PlotArea& plot, const ChartPoint& p) {
  QColor c = colour(p.group);
  QPointF q(plot.X(p.x), plot.Y(p.y));
  if (chart.kind == Chart::Kind::Intervals && !std::isnan(p.low)) {
    painter.setPen(QPen(c, 1.2));
    double cap =
        std::min(4.0, plot.rect.width() / std::max<double>(chart.categories.size(), 1) / 3);
    painter.drawLine(QPointF(q.x(), plot.Y(p.low)), QPointF(q.x(), plot.Y(p.high)));
    painter.drawLine(QPointF(q.x() - cap, plot.Y(p.low)), QPointF(q.x() + cap, plot.Y(p.low)));
    painter.drawLine(QPointF(q.x() - cap, plot.Y(p.high)), QPointF(q.x() + cap, plot.Y(p.high)));
  }
  painter.setPen(QPen(c.darker(130), 1));
  painter.setBrush(c);
  painter.drawEllipse(q, 3.5, 3.5);
  if (p.marked) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.3));
    painter.drawEllipse(q, 7, 7);
  }
  return q;
}

// Many intervals: each condition's intervals as one band round its sorted means (the tops
// left to right, then the bottoms back), and the means as a line through them.
void drawIntervalBands(QPainter& painter, const Chart& chart, const PlotArea& plot,
                       std::vector<QPointF>* positions) {
  const auto& points = chart.points;
  for (std::size_t from = 0; from < points.size();) {
    std::size_t to = from;
    while (to < points.size() && points[to].group == points[from].group) ++to;
    QPolygonF band;
    for (std::size_t i = from; i < to; ++i)
      if (!std::isnan(points[i].high)) band << QPointF(plot.X(points[i].x), plot.Y(points[i].high));
    for (std::size_t i = to; i-- > from;)
      if (!std::isnan(points[i].low)) band << QPointF(plot.X(points[i].x), plot.Y(points[i].low));
    QColor fill = colour(points[from].group);
    fill.setAlpha(70);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    if (band.size() > 2) painter.drawPolygon(band);
    QPainterPath line;
    for (std::size_t i = from; i < to; ++i) {
      const QPointF q(plot.X(points[i].x), plot.Y(points[i].y));
      if (i == from)
        line.moveTo(q);
      else
        line.lineTo(q);
      if (positions) (*positions)[i] = q;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(points[from].group).darker(130), 1.4));
    painter.drawPath(line);
    from = to;
  }
}

// Legend: the groups side by side, right-aligned above the plot.
void drawLegend(QPainter& painter, const Chart& chart, const QRectF& plot, const QRectF& titleRect,
                const QFontMetricsF& fm) {
  double width = 0;
  for (const auto& g : chart.groups) width += fm.horizontalAdvance(g) + 30;
  double x = std::max(plot.left(), plot.right() - width);
  const double y = titleRect.bottom() + 4;
  for (int g = 0; g < chart.groups.size(); ++g) {
    painter.fillRect(QRectF(x, y + 3, 10, fm.height() - 6), colour(g));
    painter.setPen(Qt::black);
    const double w = fm.horizontalAdvance(chart.groups[g]);
    painter.drawText(QRectF(x + 14, y, w + 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     chart.groups[g]);
    x += w + 30;
  }
}

}  // namespace

void drawChart(QPainter& painter, const QRectF& area, const Chart& chart,
               std::vector<QPointF>* positions) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  // Sizes in the drawing's own units, not points: a chart drawn scaled onto a page of
  // another resolution (the PDF) keeps its proportions.
  QFont font(QString::fromLatin1(kChartFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  painter.setFont(font);
  QFontMetricsF fm(font, painter.device());
  const QRectF titleRect = drawTitle(painter, area, chart, font);
  if (positions) positions->assign(chart.points.size(), QPointF(-1e9, -1e9));

  if (!hasData(chart)) {
    drawEmptyFrame(painter, area, titleRect, chart);
    painter.restore();
    return;
  }

  PlotArea plot;
  fitRanges(plot, chart);
  const CategoryLabels labels = categoryLabelsFor(area, chart, fm);
  plot.rect = plotRect(area, titleRect, chart, labels, fm);
  if (plot.rect.width() < 40 || plot.rect.height() < 40) {
    painter.restore();
    return;
  }

  const bool banded = chart.kind == Chart::Kind::Intervals && chart.points.size() > kBandAbove;
  drawYTicks(painter, area, plot, fm);
  if (banded) {
    // Too many names to write: the positions are counted instead.
    Chart counted;
    counted.kind = Chart::Kind::Scatter;
    drawXTicks(painter, counted, plot, fm);
  } else if (isCategorical(chart)) {
    drawCategoryLabels(painter, chart, plot, labels, fm);
  } else {
    drawXTicks(painter, chart, plot, fm);
  }
  drawAxes(painter, area, chart, plot.rect, fm);

  painter.setClipRect(plot.rect.adjusted(-6, -6, 6, 6));
  drawReferenceLines(painter, chart, plot);
  if (chart.kind == Chart::Kind::Line) drawLinePath(painter, chart, plot);
  if (chart.kind == Chart::Kind::Curves) drawCurves(painter, chart, plot);
  if (banded) {
    drawIntervalBands(painter, chart, plot, positions);
  } else {
    for (std::size_t i = 0; i < chart.points.size(); ++i) {
      const ChartPoint& p = chart.points[i];
      const QPointF q = chart.kind == Chart::Kind::Bars ? drawBar(painter, chart, plot, p)
                                                        : drawDot(painter, chart, plot, p);
      if (positions) (*positions)[i] = q;
    }
  }
  // The labels last, over the points: the lines' where no dot and no line is, then the
  // points' where they collide with no other label, dot or line (those that find no room
  // are left out).
  TakenRoom taken;
  if (!banded)
    for (std::size_t i = 0; i < chart.points.size(); ++i) {
      const ChartPoint& p = chart.points[i];
      const double r = p.marked ? 7.5 : 4;
      const QPointF q(plot.X(p.x), plot.Y(p.y));
      taken.boxes.emplace_back(q.x() - r, q.y() - r, 2 * r, 2 * r);
      if (chart.kind == Chart::Kind::Line && i > 0)
        taken.segments.emplace_back(
            QPointF(plot.X(chart.points[i - 1].x), plot.Y(chart.points[i - 1].y)), q);
    }
  drawReferenceLabels(painter, chart, plot, fm, taken);
  if (chart.kind != Chart::Kind::Bars && chart.points.size() <= 60) {
    for (const ChartPoint& p : chart.points)
      if (!p.label.isEmpty())
        drawPointLabel(painter, p, QPointF(plot.X(p.x), plot.Y(p.y)), plot.rect, fm, taken);
  }
  painter.setClipping(false);

  if (chart.groups.size() > 1) drawLegend(painter, chart, plot.rect, titleRect, fm);
  painter.restore();
}

QImage chartImage(const Chart& chart, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
  painter.end();
  return image;
}

QByteArray chartSvg(const Chart& chart, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(chart.title);
  svg.setResolution(96);
  QPainter painter(&svg);
  drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
  painter.end();
  // A browser without the family falls back on its own sans-serif, not on its serif.
  return QString::fromUtf8(bytes)
      .replace(QRegularExpression(QStringLiteral("font-family=\"[^\"]*\"")),
               QStringLiteral("font-family=\"%1\"").arg(QString::fromLatin1(kChartFamilies)))
      .toUtf8();
}

}  // namespace tabrix
