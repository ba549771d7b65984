// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Results.h"

#include "report/results/ResultsReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

QString resultsPathFor(const QString& reportPath) {
  QFileInfo info(reportPath);
  return info.dir().filePath(info.completeBaseName() + ".json");
}

namespace {

// The lines before the first display: the title block, with a line for every observer and
// stimulus removed (thousands of them in a large study). Read up to a bound that no real
// title block reaches, so a file that is not a report can't be read whole.
QString readTitleBlock(const QString& reportPath) {
  constexpr qint64 kMostBytes = 64LL * 1024 * 1024;
  QFile f(reportPath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray block;
  while (!f.atEnd() && block.size() < kMostBytes) {
    const QByteArray line = f.readLine(64 * 1024);
    if (line.startsWith("Display ")) break;
    block += line;
  }
  return QString::fromUtf8(block);
}

QString field(const QString& block, const QString& name) {
  QRegularExpression re("^" + QRegularExpression::escape(name) + ": (.*)$",
                        QRegularExpression::MultilineOption);
  auto m = re.match(block);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

QString mismatchWithReport(const results::RunResults& results, const QString& block) {
  const results::RunInfo& run = results.run;
  if (field(block, "Title") != run.title.trimmed())
    return QCoreApplication::translate("Results", "its title is not the report's");
  if (field(block, "Data file") != run.dataFile.trimmed())
    return QCoreApplication::translate("Results", "its data file is not the report's");
  auto counts = [](const results::Counts& c) {
    return QString("%1 read, %2 analysed").arg(c.read).arg(c.analysed);
  };
  if (field(block, "Observers") != counts(run.observers))
    return QCoreApplication::translate("Results", "its observers are not the report's");
  if (field(block, "Stimuli") != counts(run.stimuli))
    return QCoreApplication::translate("Results", "its stimuli are not the report's");
  std::set<long long> obsText, stimText, obsJson, stimJson;
  QRegularExpression obsRe("^  Observer (\\d+) removed", QRegularExpression::MultilineOption);
  QRegularExpression stimRe("^  Stimulus (\\d+) ", QRegularExpression::MultilineOption);
  for (auto it = obsRe.globalMatch(block); it.hasNext();)
    obsText.insert(it.next().captured(1).toLongLong());
  for (auto it = stimRe.globalMatch(block); it.hasNext();)
    stimText.insert(it.next().captured(1).toLongLong());
  for (const auto& o : run.removedObservers) obsJson.insert(o.observer);
  for (const auto& s : run.removedStimuli) stimJson.insert(s.stimulus);
  if (obsText != obsJson || stimText != stimJson)
    return QCoreApplication::translate("Results", "its removals are not the report's");
  return {};
}

int displayNumberOf(const QString& heading) {
  static const QRegularExpression re(QStringLiteral("^Display (\\d+)\\."));
  const auto m = re.match(heading);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString mismatchWithDisplays(const results::RunResults& results, const std::vector<int>& shown) {
  std::set<int> inResults, inText(shown.begin(), shown.end());
  for (const auto& d : results.displays) inResults.insert(d.first);
  if (inResults == inText) return {};
  auto list = [](const std::set<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << QString::number(n);
    return out.isEmpty() ? QCoreApplication::translate("Results", "none")
                         : out.join(QStringLiteral(", "));
  };
  return QCoreApplication::translate("Results", "its displays (%1) are not the report's (%2)")
      .arg(list(inResults), list(inText));
}

namespace {

// What the charts and tables never read and what grows with the ratings: the matrices of
// displays 1, 2 and 9 to 12 and display 3's observer correlations. PATH: the object keys
// down to the member.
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

// The results file's text with the skipped members' values written as null, read in pieces:
// a pass over the bytes that follows only strings, brackets and the keys of the first three
// levels, so the results of thousands of observers are neither parsed nor held. What is
// left is parsed as JSON as usual (and any fault in the file found there).
class Skim {
 public:
  Skim(std::atomic<double>* progress, const std::atomic<bool>* stop)
      : progress_(progress), stop_(stop) {}
  bool stopped() const { return stop_ && stop_->load(); }

  bool run(std::FILE* in, qint64 size, std::string& out) {
    std::vector<char> buffer(4 << 20);
    qint64 done = 0;
    for (;;) {
      const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
      if (n == 0) return !std::ferror(in);
      if (stopped()) return true;
      for (std::size_t i = 0; i < n; ++i) {
        // Within a skipped value only brackets, commas and strings count: the numbers
        // between them are passed over without a look.
        if (skipping_) {
          const char* p = buffer.data() + i;
          const char* end = buffer.data() + n;
          if (inString_) {
            // The character after a backslash is the escape's own, whatever it is.
            if (!escaped_)
              while (p < end && *p != '"' && *p != '\\') ++p;
          } else {
            while (p < end && !marks()[static_cast<unsigned char>(*p)]) ++p;
          }
          i = static_cast<std::size_t>(p - buffer.data());
          if (i == n) break;
        }
        step(buffer[i], out);
      }
      done += static_cast<qint64>(n);
      if (progress_ && size > 0) *progress_ = double(done) / double(size);
    }
  }

 private:
  void step(char c, std::string& out) {
    if (skipping_) {
      skip(c, out);
      return;
    }
    if (inString_) {
      out += c;
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inString_ = false;
      } else if (text_.size() < 64) {
        text_ += c;
      }
      return;
    }
    if (valueNext_ && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      valueNext_ = false;
      if (skipped(keys_)) {
        out += "null";
        skipping_ = true;
        depth_ = 0;
        skip(c, out);
        return;
      }
    }
    out += c;
    switch (c) {
      case '"':
        inString_ = true;
        text_.clear();
        break;
      case ':':
        if (!stack_.empty() && stack_.back() == '{') {
          keys_.resize(stack_.size());
          keys_.back() = text_;
          valueNext_ = true;
        }
        break;
      case '{':
      case '[':
        stack_.push_back(c);
        break;
      case '}':
      case ']':
        if (!stack_.empty()) stack_.pop_back();
        if (keys_.size() > stack_.size()) keys_.resize(stack_.size());
        break;
      default:
        break;
    }
  }

  // Inside a skipped value: to its end (a scalar ends at the next ',' '}' or ']' outside
  // brackets and strings, which is then read as usual).
  void skip(char c, std::string& out) {
    if (inString_) {
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        inString_ = false;
      if (!inString_ && depth_ == 0) skipping_ = false;  // a skipped string value
      return;
    }
    switch (c) {
      case '"':
        inString_ = true;
        return;
      case '{':
      case '[':
        ++depth_;
        return;
      case '}':
      case ']':
        if (depth_ == 0) break;  // the end of what holds the scalar
        if (--depth_ == 0) skipping_ = false;
        return;
      case ',':
        if (depth_ == 0) break;
        return;
      default:
        return;
    }
    skipping_ = false;
    step(c, out);
  }

  // The characters that end or open something in a skipped value.
  static const std::array<bool, 256>& marks() {
    static const std::array<bool, 256> table = [] {
      std::array<bool, 256> t{};
      for (unsigned char c : std::string_view("\"[]{},")) t[c] = true;
      return t;
    }();
    return table;
  }

  std::atomic<double>* progress_;
  const std::atomic<bool>* stop_;
  std::vector<char> stack_;
  std::vector<std::string> keys_;
  std::string text_;
  bool inString_ = false, escaped_ = false, valueNext_ = false, skipping_ = false;
  int depth_ = 0;
};

}  // namespace

ResultsLoad loadResults(const QString& path, const QString& reportPath,
                        std::atomic<double>* progress, const std::atomic<bool>* stop) {
  ResultsLoad out;
  if (!QFile::exists(path)) return out;
  std::FILE* in = std::fopen(path.toLocal8Bit().constData(), "rb");
  if (!in) {
    out.problem = QCoreApplication::translate("Results", "The results file %1 cannot be read: %2.")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return out;
  }
  std::string kept;
  Skim skim(progress, stop);
  const bool read = skim.run(in, QFileInfo(path).size(), kept);
  const int readErrno = errno;
  std::fclose(in);
  if (skim.stopped()) return out;
  if (!read) {
    out.problem = QCoreApplication::translate("Results", "The results file %1 cannot be read: %2.")
                      .arg(path, QString::fromLocal8Bit(std::strerror(readErrno)));
    return out;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(kept), &error);
  kept = std::string();
  if (doc.isNull() || !doc.isObject()) {
    out.problem =
        QCoreApplication::translate("Results", "The results file %1 is not a results file: %2.")
            .arg(path, error.error == QJsonParseError::NoError
                           ? QCoreApplication::translate("Results", "it holds no object")
                           : error.errorString());
    return out;
  }
  const QJsonObject obj = doc.object();
  const QString schema = results::schemaOf(obj);
  if (schema != kResultsSchema) {
    out.problem =
        QCoreApplication::translate("Results",
                                    "The results file %1 has the layout \"%2\", which this Tabrix "
                                    "does not read; the report is shown without charts.")
            .arg(path, schema);
    return out;
  }
  results::RunResults typed;
  try {
    typed = results::readRunResults(obj);
  } catch (const results::ResultsError& e) {
    out.problem = QCoreApplication::translate(
                      "Results",
                      "The results file %1 cannot be read: %2; the report is shown without charts.")
                      .arg(path, QString::fromUtf8(e.what()));
    return out;
  }
  QString why = mismatchWithReport(typed, readTitleBlock(reportPath));
  if (!why.isEmpty()) {
    out.problem =
        QCoreApplication::translate("Results",
                                    "The results file %1 does not belong to the report %2 (%3; an "
                                    "older run?); the report is shown without charts.")
            .arg(path, reportPath, why);
    return out;
  }
  out.results = std::move(typed);
  return out;
}

}  // namespace tabrix
