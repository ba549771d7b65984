// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Dialogs.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "gui/FieldBinder.h"
#include "platform/QtText.h"
#include "tabrix_version.h"
#include "wizard/Layout.h"

namespace tabrix {

// A non-modal window over PcaForm. The binder connects its edits and buttons to the form's fields,
// and closeControl_ hands closing over to the core while the form is attached.
PcaDialog::PcaDialog(PcaForm& fields, std::function<void()> closeControl, QWidget* parent)
    : QDialog(parent),
      registry_(&fields),
      binder_(new FieldBinder(this)),
      closeControl_(std::move(closeControl)) {
  setWindowTitle(qs(fields.caption().empty() ? std::string("PCA Options") : fields.caption()));
  setModal(false);
  auto* grid = new QGridLayout;
  int row = 0;
  // One row per field: the field's label as caption, set as the edit's buddy so the label's
  // mnemonic moves focus to the edit.
  for (PageField* field : {&fields.Text1, &fields.Text2}) {
    PageField& f = *field;
    auto* edit = binder_->lineEdit(f, this);
    auto* caption = new QLabel(qs(f.label()), this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  grid->setColumnMinimumWidth(1, 90);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = binder_->button(fields.Command1, this);
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(binder_->button(fields.Command2, this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // Fixed at the size the finished layout asks for.
  setFixedSize(sizeHint());
}

// Once the fields are detached and registry_ is null, closeEvent and reject fall back to QDialog's
// own behaviour.
void PcaDialog::detach() {
  binder_->detach();
  registry_ = nullptr;
}

void PcaDialog::closeEvent(QCloseEvent* event) {
  // The core destroys the registry and then has the window deleted.
  if (registry_ && closeControl_) {
    event->ignore();
    closeControl_();
    return;
  }
  QDialog::closeEvent(event);
}

void PcaDialog::reject() {
  // Escape takes the same route as the window's close button.
  if (registry_ && closeControl_) {
    closeControl_();
    return;
  }
  QDialog::reject();
}

MissValDialog::MissValDialog(MissValForm& fields, QWidget* parent)
    : QDialog(parent), binder_(new FieldBinder(this)) {
  setWindowTitle(qs(fields.caption().empty() ? std::string("Missing Value") : fields.caption()));
  // Modal: the missing value has to be answered before the main window can be used again.
  setModal(true);
  auto* edit = binder_->lineEdit(fields.Text1, this);
  auto* ok = binder_->button(fields.Command1, this);
  ok->setDefault(true);
  // Default and auto-default, so Enter in the edit clicks OK.
  ok->setAutoDefault(true);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(edit, 1);
  layout->addWidget(ok);
  // 2355 x 840 twips, or what its contents need where the font is larger.
  const double dpi = logicalDpiX();
  // At 96 dpi: 2355 twips give 157 pixels, and 840 give 56, less 30, so 157 x 26 unless the
  // contents need more.
  const QSize wanted(twipsToPixels(2355, dpi), twipsToPixels(840, dpi) - 30);
  setFixedSize(wanted.expandedTo(sizeHint()));
  // QPointer makes the form's close request do nothing once the dialog has been deleted.
  QPointer<MissValDialog> self(this);
  fields.onCloseRequested([self] {
    if (self) self->accept();
  });
}

MissValDialog::~MissValDialog() {
  // The binder is detached when the dialog goes, so the form's fields are cut off from the
  // dialog's widgets.
  binder_->detach();
}

QIcon applicationIcon() {
  QIcon icon;
  // Seven sizes from the resources. QIcon picks the nearest one for each use.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/tabrix-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About Tabrix"));
  setModal(true);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("aboutIcon"));
  // 64 logical pixels, rendered at the screen's device pixel ratio so it stays sharp on
  // high-density displays.
  logo->setPixmap(applicationIcon().pixmap(QSize(64, 64), devicePixelRatioF()));
  auto* name = new QLabel(QStringLiteral("Tabrix"), this);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(TABRIX_VERSION)), this);
  version->setObjectName(QStringLiteral("aboutVersion"));
  auto* description = new QLabel(
      tr("A wizard for the study of ratings: it reads a file of ratings that observers gave to "
         "stimuli, collects the parameters of the analysis, writes the input files of the Scorva "
         "statistics engine, runs it and shows its report."),
      this);
  description->setWordWrap(true);
  auto* licence = new QLabel(
      tr("Copyright \u00a9 %1 The Tabrix developers.<br>Free software under the GNU General "
         "Public License, version 3 or later "
         "(<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">GPL-3.0-or-later</a>), with "
         "ABSOLUTELY NO WARRANTY.")
          .arg(QStringLiteral(TABRIX_RELEASE_YEAR)),
      this);
  licence->setObjectName(QStringLiteral("aboutLicence"));
  licence->setWordWrap(true);
  licence->setTextFormat(Qt::RichText);
  licence->setOpenExternalLinks(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* text = new QVBoxLayout;
  text->addWidget(name);
  text->addWidget(version);
  text->addSpacing(8);
  text->addWidget(description);
  text->addSpacing(8);
  text->addWidget(licence);
  auto* top = new QHBoxLayout;
  top->addWidget(logo, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  setFixedWidth(420);
  // The wrapped texts' height at that width: a longer translation makes the box taller
  // instead of laying its lines over each other.
  setMinimumHeight(heightForWidth(420));
}

void paintLogo(QPainter& p, const QRectF& r) {
  // A rating table seen as a small grid of bars, in a rounded square.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x4e, 0x8c));
  p.drawRoundedRect(r, r.width() * 0.14, r.width() * 0.14);
  // The margin is 18% of the width on every side. For a 100-wide square: inner 64, each bar slot
  // 12.8, each bar 8.96 wide with 1.92 on either side.
  const double m = r.width() * 0.18;
  const QRectF inner = r.adjusted(m, m, -m, -m);
  const double heights[5] = {0.45, 0.75, 0.6, 0.95, 0.35};
  const double barWidth = inner.width() / 5.0;
  for (int i = 0; i < 5; ++i) {
    const double h = inner.height() * heights[i];
    // Bars stand on the inner rectangle's bottom edge, each a fraction of the inner height given
    // by its entry in heights.
    QRectF bar(inner.left() + i * barWidth + barWidth * 0.15, inner.bottom() - h, barWidth * 0.7,
               h);
    // Only the fourth bar (i == 3) takes the accent colour.
    p.setBrush(i == 3 ? QColor(0xf2, 0xb1, 0x34) : QColor(0xe8, 0xee, 0xf6));
    p.drawRect(bar);
  }
  p.restore();
}

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // The splash is not deleted when closed.
  setAttribute(Qt::WA_DeleteOnClose, false);
  const double dpi = logicalDpiX();
  // At 96 dpi, 7455 x 4710 twips make 497 x 314 pixels.
  setFixedSize(twipsToPixels(7455, dpi), twipsToPixels(4710, dpi));
  // Centred on the primary screen's available area; without a primary screen, the window keeps its
  // position.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF all = rect();
  p.fillRect(all, QColor(0xf4, 0xf6, 0xfa));
  p.setPen(QPen(QColor(0x8a, 0x99, 0xb0), 2));
  p.drawRect(all.adjusted(1, 1, -1, -1));
  // Everything is scaled by unit, one tenth of the height. At 314 pixels the unit is 31.4, so the
  // name is drawn 50 pixels high and the logo 125.6 pixels square.
  const double unit = all.height() / 10.0;
  paintLogo(p, QRectF(unit, unit * 1.5, unit * 4, unit * 4));
  // The text column starts six units in and ends one unit from the right edge, clear of the logo,
  // which ends at five units.
  const QRectF textArea(unit * 6, unit * 1.4, all.width() - unit * 7, unit * 6);
  QFont name = font();
  name.setPixelSize(static_cast<int>(unit * 1.6));
  name.setBold(true);
  p.setFont(name);
  p.setPen(QColor(0x1f, 0x2a, 0x3c));
  p.drawText(QRectF(textArea.left(), textArea.top(), textArea.width(), unit * 2),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tabrix"));
  QFont line = font();
  line.setPixelSize(static_cast<int>(unit * 0.6));
  p.setFont(line);
  p.drawText(QRectF(textArea.left(), textArea.top() + unit * 2.2, textArea.width(), unit),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Windows"));
  p.drawText(QRectF(textArea.left(), textArea.top() + unit * 3.1, textArea.width(), unit),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 2.1"));
  QFont small = font();
  small.setPixelSize(static_cast<int>(unit * 0.38));
  p.setFont(small);
  p.setPen(QColor(0x55, 0x60, 0x70));
  // The foot line spans the width less one unit on each side, 1.6 units above the bottom.
  p.drawText(QRectF(unit, all.height() - unit * 1.6, all.width() - unit * 2, unit),
             Qt::AlignLeft | Qt::AlignVCenter,
             tr("Ratings of stimuli by observers, analysed with Scorva"));
}

}  // namespace tabrix
