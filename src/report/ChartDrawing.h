// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart drawn with QPainter, so one drawing serves the window, PNG, SVG, the PDF and the
// HTML export.
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <vector>

#include "report/Chart.h"

class QPainter;

namespace tabrix {

// Draws CHART into AREA. When POSITIONS is given it receives each point's place in AREA
// (for tooltips).
void drawChart(QPainter& painter, const QRectF& area, const Chart& chart,
               std::vector<QPointF>* positions = nullptr);

QImage chartImage(const Chart& chart, QSize size);
// An SVG document of the chart (with its XML prolog).
QByteArray chartSvg(const Chart& chart, QSize size);

}  // namespace tabrix
