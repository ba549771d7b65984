// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Charts tab of the report window: the run's charts listed on the left, the chosen one
// drawn (tooltips on its points), and its export as PNG or SVG or to the clipboard.
#include <QWidget>
#include <vector>

#include "app/OutputTarget.h"
#include "report/ChartDrawing.h"

class QListWidget;

namespace tabrix {

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);
  void setChart(const Chart* chart);
  QSize sizeHint() const override { return {760, 480}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const Chart* chart_ = nullptr;
  std::vector<QPointF> positions_;
};

class ChartsPanel : public QWidget {
  Q_OBJECT
 public:
  ChartsPanel(std::vector<Chart> charts, QWidget* parent = nullptr);

  const std::vector<Chart>& charts() const { return charts_; }
  QListWidget* list() const { return list_; }
  int current() const;
  void select(int index);
  // The chosen chart written as PNG or SVG (by the name's extension), whole or not at all;
  // false after a box naming the path and the reason.
  bool exportTo(const QString& path);
  void copyToClipboard();
  // The files an export may not be written over (tabrix-batch --html's rule): the
  // analysis' own and its data file.
  void setAnalysisFiles(std::vector<AnalysisFile> files) { analysisFiles_ = std::move(files); }

 private:
  void exportChosen();

  std::vector<Chart> charts_;
  std::vector<AnalysisFile> analysisFiles_;
  QListWidget* list_;
  ChartView* view_;
};

// The size charts are exported at.
inline constexpr QSize kChartExportSize{960, 600};

}  // namespace tabrix
