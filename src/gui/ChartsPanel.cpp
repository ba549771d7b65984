// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ChartsPanel.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "app/AtomicFile.h"
#include "data/formats/FormatRegistry.h"
#include "report/ChartData.h"

namespace tabrix {

// Small enough to stay usable beside the chart list; sizeHint asks for 760 x 480.
ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 150);
  // paintEvent fills the whole rectangle with white, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setChart(const Chart* chart) {
  chart_ = chart;
  update();
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // positions_ is handed to drawChart on every paint; the tooltip search in event() uses what the
  // last paint left there.
  if (chart_) drawChart(painter, QRectF(rect()), *chart_, &positions_);
}

bool ChartView::event(QEvent* event) {
  // The tooltip goes to the point nearest the cursor within 8 pixels. Squared distances are
  // compared (limit 64), so no square root is needed, and with <= an equally near later point
  // wins.
  if (event->type() == QEvent::ToolTip && chart_) {
    auto* help = static_cast<QHelpEvent*>(event);
    int best = -1;
    double bestDistance = 8 * 8;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
      QPointF d = positions_[i] - QPointF(help->pos());
      double distance = d.x() * d.x() + d.y() * d.y();
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = int(i);
      }
    }
    // When no point is near enough, or its tip is empty, any shown tooltip is hidden. The event
    // counts as handled either way.
    if (best >= 0 && !chart_->points[best].tip.isEmpty())
      QToolTip::showText(help->globalPos(), chart_->points[best].tip, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

ChartsPanel::ChartsPanel(std::vector<Chart> charts, QWidget* parent)
    : QWidget(parent), charts_(std::move(charts)) {
  list_ = new QListWidget(this);
  // A chart without data stands greyed in the list, its reason as its tooltip.
  for (const auto& c : charts_) {
    auto* item = new QListWidgetItem(c.title, list_);
    // Each title is its own tooltip, so the tooltip still shows the whole title when the list cuts
    // it short.
    item->setToolTip(c.title);  // whole, where the list is too narrow for it
    if (!hasData(c)) {
      item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
      // For a chart without data, the reason replaces the title as the tooltip, and the item can
      // be neither clicked nor selected.
      item->setToolTip(notDrawnReason(c));
    }
  }
  // As wide as the longest title where there is room; on a small screen the chart keeps
  // two thirds of the width and the titles are cut short (whole in their tooltips).
  list_->setMaximumWidth(std::min(340, list_->sizeHintForColumn(0) + 12));
  list_->setMinimumWidth(std::min(140, list_->maximumWidth()));
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideRight);
  view_ = new ChartView(this);

  auto* exportButton = new QPushButton(tr("&Export Chart..."), this);
  exportButton->setToolTip(tr("Save the chart as a PNG picture or an SVG drawing"));
  connect(exportButton, &QPushButton::clicked, this, &ChartsPanel::exportChosen);
  auto* copyButton = new QPushButton(tr("Cop&y Chart"), this);
  connect(copyButton, &QPushButton::clicked, this, &ChartsPanel::copyToClipboard);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addWidget(copyButton);
  buttons->addStretch();
  // Row -1, or any row outside the list, clears the view. Export and Copy are enabled only for a
  // chart that has data, and Copy follows Export.
  connect(list_, &QListWidget::currentRowChanged, this, [this, exportButton, copyButton](int row) {
    const bool valid = row >= 0 && row < int(charts_.size());
    view_->setChart(valid ? &charts_[std::size_t(row)] : nullptr);
    exportButton->setEnabled(valid && hasData(charts_[std::size_t(row)]));
    copyButton->setEnabled(exportButton->isEnabled());
  });

  auto* right = new QVBoxLayout;
  right->addWidget(view_, 1);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(right, 2);
  // The tab opens on the first chart that has something to show.
  const auto first = std::find_if(charts_.begin(), charts_.end(), hasData);
  list_->setCurrentRow(first != charts_.end() ? int(first - charts_.begin()) : -1);
  exportButton->setEnabled(first != charts_.end());
  copyButton->setEnabled(first != charts_.end());
}

int ChartsPanel::current() const {
  return list_->currentRow();
}

void ChartsPanel::select(int index) {
  list_->setCurrentRow(index);
}

bool ChartsPanel::exportTo(const QString& path) {
  int row = current();
  // Does nothing without a current chart that has data; no box is shown in that case.
  if (row < 0 || row >= int(charts_.size()) || !hasData(charts_[std::size_t(row)])) return false;
  std::string target = path.toStdString();
  // The target is refused with a box when outputNameFault, checked against the analysis files set
  // by setAnalysisFiles, returns a non-empty text.
  if (const std::string fault = outputNameFault(target, analysisFiles_); !fault.empty()) {
    QMessageBox::critical(this, QStringLiteral("Tabrix"), QString::fromStdString(fault));
    return false;
  }
  const Chart& chart = charts_[row];
  QByteArray bytes;
  // SVG only by the name's extension; every other name is encoded as PNG into memory first.
  if (isSvgFileName(path.toStdString())) {
    bytes = chartSvg(chart, kChartExportSize);
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    chartImage(chart, kChartExportSize).save(&buffer, "PNG");
  }
  // The complete bytes are built before the write starts. writeFileAtomically then writes them
  // through its stream.
  WriteResult written = writeFileAtomically(
      target, [&](std::ostream& out) { out.write(bytes.constData(), bytes.size()); });
  if (!written.ok) {
    QMessageBox::critical(
        this, QStringLiteral("Tabrix"),
        tr("Could not write %1:\n%2").arg(path, QString::fromStdString(written.error)));
    return false;
  }
  return true;
}

void ChartsPanel::exportChosen() {
  int row = current();
  if (row < 0 || row >= int(charts_.size()) || !hasData(charts_[std::size_t(row)])) return;
  QString selected;
  // The default name is the chart id with .png. Qt's own dialog is used, so the chosen filter text
  // is available in selected.
  QString target = QFileDialog::getSaveFileName(this, tr("Export Chart"), charts_[row].id + ".png",
                                                tr("PNG picture (*.png);;SVG drawing (*.svg)"),
                                                &selected, QFileDialog::DontUseNativeDialog);
  if (target.isEmpty()) return;
  // A name typed without an extension gets one from the chosen filter: "chart3" with the SVG
  // filter becomes "chart3.svg". exportTo reports its own failures in boxes, so its result is not
  // needed here.
  if (!hasFileExtension(target.toStdString())) target += selected.contains("svg") ? ".svg" : ".png";
  exportTo(target);
}

void ChartsPanel::copyToClipboard() {
  int row = current();
  if (row < 0 || row >= int(charts_.size()) || !hasData(charts_[std::size_t(row)])) return;
  // One clipboard entry carries both a bitmap and an SVG, so a pasting program can take either.
  // The clipboard takes ownership of the QMimeData.
  auto* mime = new QMimeData;
  mime->setImageData(chartImage(charts_[row], kChartExportSize));
  mime->setData("image/svg+xml", chartSvg(charts_[row], kChartExportSize));
  QApplication::clipboard()->setMimeData(mime);
}

}  // namespace tabrix
