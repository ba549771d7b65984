// SPDX-License-Identifier: GPL-3.0-or-later
// The window in German: started under a German locale, it loads its translation and Qt's,
// and the pages, the boxes the core shows and the report window speak German.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/Translate.h"
#include "engine/PreRunCheck.h"
#include "gui/ChartsPanel.h"
#include "gui/Dialogs.h"
#include "gui/GridModel.h"
#include "gui/ReportView.h"
#include "gui/TextWindow.h"
#include "platform/QtTranslation.h"
#include "report/HtmlReport.h"
#include "report/Results.h"
#include "support/TestWindow.h"

using namespace tabrix;
using tabrix::test::TestWindow;

namespace {

class NoPrinting : public Printing {
 public:
  bool printSetup() override { return false; }
  std::optional<PrintRange> printDialog(bool) override { return std::nullopt; }
  bool printText(const std::string&) override { return false; }
};

QStringList buttonTexts(const QWidget& w) {
  QStringList out;
  for (const QPushButton* b : w.findChildren<QPushButton*>()) out << b->text();
  return out;
}

}  // namespace

class GermanTest : public QObject {
  Q_OBJECT
  QTemporaryDir work_;

 private slots:
  void initTestCase();
  void theDataAndParameterPagesSpeakGerman();
  void aBoxOfTheCoreSpeaksGerman();
  void thePreRunCheckSpeaksGerman();
  void theReportWindowSpeaksGerman();
  void theExportFollowsTheWindow();
  void theLongerCaptionsFitTheirPlaces();
};

void GermanTest::initTestCase() {
  // The test runs under LANGUAGE=de and LC_ALL=de_DE.UTF-8, as a German desktop starts it.
  QCOMPARE(QLocale::system().language(), QLocale::German);
  QVERIFY(installTranslations(QLocale::system(), QStringLiteral(TABRIX_QM_FOLDER)));
  // Qt's own texts too, where the system has Qt's German (the buttons of a box).
  if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm")) {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  }
}

void GermanTest::theDataAndParameterPagesSpeakGerman() {
  TestWindow w;
  w.show();
  QApplication::processEvents();
  // The Data page: its frame, the Open button and the toolbar, from the core's captions.
  QCOMPARE(w.viewAs<QGroupBox>("fraData")->title(), QStringLiteral("Daten"));
  QCOMPARE(w.viewAs<QPushButton>("btnOpenData")->text(),
           QStringLiteral("Datendatei zur Analyse öffnen"));
  QCOMPARE(w.viewAs<QAction>("tbForward")->text(), QStringLiteral("Weiter"));
  QCOMPARE(w.windowTitle(), QStringLiteral("Scorva für Windows"));

  // Opening an example and going Forward shows the Input Parameters page in German.
  const QString parks = work_.filePath("PARKS.txt");
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/PARKS.txt"), parks));
  QTest::keyClicks(w.viewAs<QLineEdit>("missingValue"), "-1");
  w.answers().openAnswers.push_back(parks.toStdString());
  QTest::mouseClick(w.viewAs<QPushButton>("btnOpenData"), Qt::LeftButton);
  QTRY_VERIFY(w.grid()->isVisible());
  QCOMPARE(w.viewAs<QLabel>("lblOb")->text(), QStringLiteral("Anzahl Beobachter"));
  w.viewAs<QAction>("tbForward")->trigger();
  QTRY_VERIFY(w.viewAs<QGroupBox>("fraInput")->isVisible());
  QCOMPARE(w.viewAs<QGroupBox>("fraInput")->title(), QStringLiteral("Eingabeparameter"));
  QCOMPARE(w.viewAs<QGroupBox>("fraResScale")->title(), QStringLiteral("Antwortskalen"));
  QCOMPARE(w.viewAs<QLineEdit>("intitle")->toolTip(),
           QStringLiteral("Geben Sie der Ausgabe einen Titel"));
  // What the user typed and the files' names stay as they are.
  QCOMPARE(w.viewAs<QLineEdit>("names")->text(), QStringLiteral("PARKS"));
}

void GermanTest::aBoxOfTheCoreSpeaksGerman() {
  TestWindow w;
  w.show();
  const QString absent = work_.filePath("absent.txt");
  QVERIFY(!w.openFile(absent));
  QCOMPARE(w.answers().shownBoxes.size(), std::size_t(1));
  QCOMPARE(QString::fromStdString(w.answers().shownBoxes[0].title),
           QStringLiteral("Tabrix-Fehler"));
  QCOMPARE(QString::fromStdString(w.answers().shownBoxes[0].text),
           absent + QStringLiteral(" wurde nicht gefunden."));
}

// Each message is one German sentence: the field's caption (the page's label, from the
// parameter table) or a numbered field, and the value filled in.
void GermanTest::thePreRunCheckSpeaksGerman() {
  RunParameters p;
  p.stimuli = 1;
  p.conditions[0].from = "1";
  p.conditions[0].to = "2";
  QCOMPARE(QString::fromStdString(preRunFault(p).value_or("")),
           QStringLiteral("Bedingung 1 „Bis“: 2 liegt hinter dem letzten Stimulus; es gibt 1"));
  p.conditions[0].to = "1";
  p.poorCorrelation = "abc";
  QCOMPARE(QString::fromStdString(preRunFault(p).value_or("")),
           QStringLiteral("Geringe Korrelation mit der Gruppe: „abc“ ist keine Zahl"));
}

void GermanTest::theReportWindowSpeaksGerman() {
  const QString report = work_.filePath("PHOTOS.out");
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_REPORT_DATA "/PHOTOS.out"), report));
  QVERIFY(QFile::copy(QStringLiteral(TABRIX_REPORT_DATA "/PHOTOS.json"),
                      work_.filePath("PHOTOS.json")));
  NoPrinting printing;
  std::unique_ptr<TextWindow> w(TextWindow::open(report, false, printing));
  QVERIFY(w);
  w->show();
  QTRY_VERIFY(!w->loading());
  const QStringList buttons = buttonTexts(*w);
  for (const char* expected :
       {"&Schließen", "Speichern &unter ...", "Bericht e&xportieren ...", "&Weiter", "&Zurück"}) {
    QVERIFY2(buttons.contains(QString::fromUtf8(expected)),
             qPrintable(QString::fromUtf8(expected) + " not in " + buttons.join(", ")));
  }
  auto* tabs = w->findChild<QTabWidget*>();
  QVERIFY(tabs);
  QCOMPARE(tabs->tabText(0), QStringLiteral("&Bericht"));
  QCOMPARE(tabs->tabText(1), QStringLiteral("Dia&gramme"));
  QStringList labels;
  for (const QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
  QVERIFY2(labels.contains(QStringLiteral("Su&chen:")), qPrintable(labels.join(", ")));
  // The charts: their titles, and the reason one is not drawn.
  QTRY_VERIFY(w->charts());
  QStringList titles, reasons;
  for (const QListWidgetItem* item :
       w->charts()->findChild<QListWidget*>()->findItems(QStringLiteral("*"), Qt::MatchWildcard)) {
    titles << item->text();
    if (!(item->flags() & Qt::ItemIsEnabled)) reasons << item->toolTip();
  }
  QVERIFY2(titles.contains(QStringLiteral("Verteilung der Bewertungen je Bedingung")),
           qPrintable(titles.join(", ")));
  QVERIFY2(reasons.contains(QStringLiteral(
               "Ausgabe 8 (Streudiagramme) ist für diesen Lauf nicht eingeschaltet.")),
           qPrintable(reasons.join(" | ")));
  // The report itself is the engine's file and stays as written.
  QVERIFY(w->report()->file().size() == QFileInfo(report).size());
}

// The exported page is the user's document in the window's language; the engine's report
// in it stays English, and says so.
void GermanTest::theExportFollowsTheWindow() {
  const QString report = QStringLiteral(TABRIX_REPORT_DATA "/PHOTOS.out");
  const ResultsLoad load =
      loadResults(QStringLiteral(TABRIX_REPORT_DATA "/PHOTOS.json"), report, nullptr, nullptr);
  QVERIFY(load.results);
  const QString html = work_.filePath("PHOTOS.html");
  QVERIFY(writeHtmlReport(html, report, load.results).ok);
  QFile f(html);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(f.readAll());
  for (const char* part : {"<html lang=\"de\">", "<h2>Diagramme</h2>", "Verteilung der Bewertungen",
                           "<caption>Der Lauf</caption>", "<h2>Bericht</h2>\n<pre lang=\"en\">"}) {
    QVERIFY2(page.contains(QString::fromUtf8(part)), part);
  }
}

// German captions are longer than the English ones the places were drawn for: the About
// box grows instead of laying its texts over each other, the count captions and the Summary
// buttons show their whole text inside their frame.
void GermanTest::theLongerCaptionsFitTheirPlaces() {
  {
    AboutDialog about(nullptr);
    about.show();
    QApplication::processEvents();
    QList<QLabel*> labels = about.findChildren<QLabel*>();
    std::sort(labels.begin(), labels.end(),
              [](QLabel* a, QLabel* b) { return a->geometry().top() < b->geometry().top(); });
    for (int i = 1; i < labels.size(); ++i) {
      if (labels[i]->objectName() == QStringLiteral("aboutIcon") ||
          labels[i - 1]->objectName() == QStringLiteral("aboutIcon"))
        continue;
      QVERIFY2(labels[i - 1]->geometry().bottom() < labels[i]->geometry().top(),
               qPrintable(labels[i - 1]->text() + " overlaps " + labels[i]->text()));
      QVERIFY(labels[i]->height() >= labels[i]->heightForWidth(labels[i]->width()));
    }
  }
  TestWindow w;
  w.show();
  const QString dir = work_.filePath("fit");
  QVERIFY(QDir().mkpath(dir));
  for (const char* name : {"PARKS.txt", "PARKS.tbx"})
    QVERIFY(QFile::copy(QStringLiteral(TABRIX_EXAMPLES "/") + name, dir + "/" + name));
  QVERIFY(w.openFile(dir + "/PARKS.tbx", QStringLiteral("-1")));
  for (const char* name : {"lblOb", "lblStim"}) {
    auto* l = w.viewAs<QLabel>(name);
    QVERIFY2(l->width() >= l->sizeHint().width(), name);
  }
  w.viewAs<QAction>("tbForward")->trigger();
  w.viewAs<QAction>("tbForward")->trigger();
  auto* frame = w.viewAs<QGroupBox>("fraSummary");
  QTRY_VERIFY(frame->isVisible());
  for (const char* name : {"btnRun", "btnRunFile", "btnPrtSum"}) {
    auto* b = w.viewAs<QPushButton>(name);
    QVERIFY2(b->width() >= b->sizeHint().width(), name);
    QVERIFY2(frame->rect().contains(b->geometry()), name);
  }
}

QTEST_MAIN(GermanTest)
#include "German_test.moc"
