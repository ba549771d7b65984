#include "report/Results.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace tabrix {

QString resultsPathFor(const QString& reportPath) {
  QFileInfo info(reportPath);
  return info.dir().filePath(info.completeBaseName() + ".json");
}

namespace {

// The lines before the first display's rule of '=' lines after the title block.
QString readTitleBlock(const QString& reportPath) {
  QFile f(reportPath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString block;
  for (int i = 0; i < 400 && !f.atEnd(); ++i) {
    QString line = QString::fromUtf8(f.readLine(64 * 1024));
    if (line.startsWith("Display ")) break;
    block += line;
  }
  return block;
}

QString field(const QString& block, const QString& name) {
  QRegularExpression re("^" + QRegularExpression::escape(name) + ": (.*)$",
                        QRegularExpression::MultilineOption);
  auto m = re.match(block);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

QString mismatchWithReport(const QJsonObject& results, const QString& block) {
  const QJsonObject run = results.value("run").toObject();
  if (field(block, "Title") != run.value("title").toString().trimmed())
    return "its title is not the report's";
  if (field(block, "Data file") != run.value("dataFile").toString().trimmed())
    return "its data file is not the report's";
  auto counts = [&](const char* key) {
    QJsonObject c = run.value(key).toObject();
    return QString("%1 read, %2 analysed")
        .arg(c.value("read").toInteger())
        .arg(c.value("analysed").toInteger());
  };
  if (field(block, "Observers") != counts("observers")) return "its observers are not the report's";
  if (field(block, "Stimuli") != counts("stimuli")) return "its stimuli are not the report's";
  std::set<long long> obsText, stimText, obsJson, stimJson;
  QRegularExpression obsRe("^  Observer (\\d+) removed", QRegularExpression::MultilineOption);
  QRegularExpression stimRe("^  Stimulus (\\d+) ", QRegularExpression::MultilineOption);
  for (auto it = obsRe.globalMatch(block); it.hasNext();)
    obsText.insert(it.next().captured(1).toLongLong());
  for (auto it = stimRe.globalMatch(block); it.hasNext();)
    stimText.insert(it.next().captured(1).toLongLong());
  const QJsonObject removals = run.value("removals").toObject();
  for (const auto& o : removals.value("observers").toArray())
    obsJson.insert(o.toObject().value("observer").toInteger());
  for (const auto& s : removals.value("stimuli").toArray())
    stimJson.insert(s.toObject().value("stimulus").toInteger());
  if (obsText != obsJson || stimText != stimJson) return "its removals are not the report's";
  return {};
}

int displayNumberOf(const QString& heading) {
  static const QRegularExpression re(QStringLiteral("^Display (\\d+)\\."));
  const auto m = re.match(heading);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString mismatchWithDisplays(const QJsonObject& results, const std::vector<int>& shown) {
  std::set<int> inResults, inText(shown.begin(), shown.end());
  const QJsonObject displays = results.value("displays").toObject();
  for (auto it = displays.begin(); it != displays.end(); ++it) inResults.insert(it.key().toInt());
  if (inResults == inText) return {};
  auto list = [](const std::set<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << QString::number(n);
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "));
  };
  return "its displays (" + list(inResults) + ") are not the report's (" + list(inText) + ")";
}

namespace {

// What the charts and tables never read and what grows with the ratings: the matrices of
// displays 1, 2 and 9 to 12 and display 3's observer correlations. They are skipped while
// the file is read (their display stays listed), so the results of thousands of observers
// do not fill the memory. PATH: the object keys down to the one just read.
bool skipped(const std::vector<std::string>& path) {
  if (path.size() != 3 || path[0] != "displays") return false;
  const std::string& display = path[1];
  const std::string& member = path[2];
  if (member == "display" || member == "name") return false;
  if (display == "1" || display == "2" || display == "9" || display == "10" || display == "11" ||
      display == "12")
    return true;
  return display == "3" && member == "correlations";
}

}  // namespace

ResultsLoad loadResults(const QString& path, const QString& reportPath) {
  ResultsLoad out;
  if (!QFile::exists(path)) return out;
  std::ifstream in(path.toStdString(), std::ios::binary);
  if (!in) {
    out.problem = "The results file " + path +
                  " cannot be read: " + QString::fromLocal8Bit(std::strerror(errno)) + ".";
    return out;
  }
  std::vector<std::string> keys;
  const auto filter = [&keys](int depth, nlohmann::json::parse_event_t event,
                              nlohmann::json& parsed) {
    if (event != nlohmann::json::parse_event_t::key) return true;
    keys.resize(static_cast<std::size_t>(std::max(depth, 1)));
    keys.back() = parsed.get<std::string>();
    return !skipped(keys);
  };
  nlohmann::json kept;
  try {
    kept = nlohmann::json::parse(in, filter);
  } catch (const nlohmann::json::parse_error& e) {
    out.problem = "The results file " + path + " is not a results file: its JSON breaks off " +
                  "or goes wrong at byte " + QString::number(e.byte) + ".";
    return out;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(kept.dump()), &error);
  if (doc.isNull() || !doc.isObject()) {
    out.problem = "The results file " + path + " is not a results file: " +
                  (error.error == QJsonParseError::NoError ? QStringLiteral("it holds no object")
                                                           : error.errorString()) +
                  ".";
    return out;
  }
  QJsonObject obj = doc.object();
  QString schema = obj.value("schema").toString();
  if (schema != kResultsSchema) {
    out.problem = "The results file " + path + " has the layout \"" + schema +
                  "\", which this Tabrix does not read; the report is shown without charts.";
    return out;
  }
  QString why = mismatchWithReport(obj, readTitleBlock(reportPath));
  if (!why.isEmpty()) {
    out.problem = "The results file " + path + " does not belong to the report " + reportPath +
                  " (" + why + "; an older run?); the report is shown without charts.";
    return out;
  }
  out.results = obj;
  return out;
}

}  // namespace tabrix
