// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Data page's grid: a table model that reads the ratings in place through the core's
// grid functions. It holds no item per cell, so a 2,000 x 2,000 file costs nothing here.
#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>

namespace tabrix {

class MainLogic;
class PageField;

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  GridModel(MainLogic& app, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Resets the model when the core refilled the grid (its generation or size changed).
  // True when it did.
  bool refreshIfChanged();

 private:
  MainLogic& app_;
  std::uint64_t generation_ = 0;
  int rows_ = 0, cols_ = 0;
};

// The grid view: fixed section sizes from the core's twips, mouse presses reported to the
// grid field, and the selection kept in the core's grid state.
class GridView : public QTableView {
  Q_OBJECT
 public:
  GridView(MainLogic& app, PageField& field, QWidget* parent = nullptr);

  GridModel* gridModel() const { return model_; }
  // Re-reads the core after an event that may have refilled the grid.
  void refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void applySectionSizes();
  void storeSelection();

  MainLogic& app_;
  PageField& field_;
  GridModel* model_;
};

}  // namespace tabrix
